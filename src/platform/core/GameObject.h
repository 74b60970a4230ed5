// A thing in the scene: a name, an active flag, a physics layer, one transform and its components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace varn {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    Scene& scene;
    std::string name;
    Transform transform{this};

    // The physics layer, 0..15 (see assets/settings/layers.json).
    int Layer() const { return layer; }
    void SetLayer(int value);

    // One watcher at most (null: none) hears of each change to the layer, and of each change to the
    // transform or one above it once the world values were read since the last one.
    void Watch(ObjectWatcher* w) { transform.watcher = w; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);
    bool MarkedForDestroy() const { return markedForDestroy; }

    // The object's path from its root, "Root/Child/Leaf", for messages.
    std::string Path() const;

    // A new component on this object; runs its OnCreate and OnEnable when the scene is live.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(ComponentType::Of<T>()));
    }
    // The same for a type known at run time (one a file names). setUp, when given, fills in the
    // component's authored values before the scene sees it; when it throws, nothing is added.
    Component* AddComponent(const ComponentType& type, const std::function<void(Component&)>& setUp = {});

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* t = ComponentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components) {
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const Transform* child : transform.Children()) {
            if (T* t = child->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (const auto& c : components) {
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        }
        for (const Transform* child : transform.Children()) {
            child->gameObject->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->Parent()) {
            if (T* c = t->gameObject->GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    void OnParentChanged();  // called by Transform::SetParent
    // The one way a component comes onto an object: made new, or copied from original, and given
    // its type, this object and its transform. The scene is told of it separately.
    Component& MakeComponent(const ComponentType& type, const Component* original);
    void UpdateHierarchyActive(bool parentActive);
    // The one place the flag changes, so that each component's active-and-enabled follows it.
    void SetActiveInHierarchy(bool active);

    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool markedForDestroy = false;
    std::vector<std::unique_ptr<Component>> components;
    friend class Scene;
    friend class Transform;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject->GetComponentInParent<T>();
}

}  // namespace varn
