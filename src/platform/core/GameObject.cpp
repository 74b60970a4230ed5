/*
 * Gives an object its components and keeps their active flags in step with the hierarchy. A
 * component is built and wired here, then announced to the scene. A change of active state or
 * parent recomputes the flag from the parent's and carries it down the tree, stopping at objects
 * whose own result stays the same.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

namespace varn {

GameObject::GameObject(Scene& s, std::string n) : scene(s), name(std::move(n)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    if (value == layer) return;
    layer = value;
    // The new layer is already stored, so the watcher can read it from the object.
    if (transform.watcher) transform.watcher->ObjectChanged(*this);
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* t = transform.Parent(); t; t = t->Parent()) path = t->gameObject->name + "/" + path;
    return path;
}

Component* GameObject::AddComponent(const ComponentType& type, const std::function<void(Component&)>& setUp) {
    Component& c = MakeComponent(type, nullptr);
    if (setUp) {
        try {
            setUp(c);
        } catch (...) {
            // The new component is still the last one, provided setUp added no others to this
            // object.
            components.pop_back();
            throw;
        }
    }
    scene.OnComponentAttached(&c);
    return &c;
}

Component& GameObject::MakeComponent(const ComponentType& type, const Component* original) {
    std::unique_ptr<Component> c = original ? type.copy(*original) : type.make();
    c->type = &type;
    c->gameObject = this;
    c->transform = &transform;
    c->activeAndEnabled = c->enabled && activeInHierarchy;
    components.push_back(std::move(c));
    return *components.back();
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    const Transform* p = transform.Parent();
    // A root counts as having an active parent.
    UpdateHierarchyActive(p ? p->gameObject->activeInHierarchy : true);
}

void GameObject::OnParentChanged() {
    const Transform* p = transform.Parent();
    UpdateHierarchyActive(p ? p->gameObject->activeInHierarchy : true);
}

void GameObject::SetActiveInHierarchy(bool active) {
    activeInHierarchy = active;
    for (const auto& c : components) c->activeAndEnabled = c->enabled && active;
}

void GameObject::UpdateHierarchyActive(bool parentActive) {
    const bool now = activeSelf && parentActive;
    // With activeSelf false, a parent turning active gives false && true, still false, so this
    // whole subtree is skipped.
    if (now == activeInHierarchy) return;
    SetActiveInHierarchy(now);
    scene.OnHierarchyActiveChanged(*this, now);
    // Children are visited after this object's own components, and each reads the flag afresh
    // in case a callback above changed it again.
    const std::vector<Transform*> kids = transform.Children();
    // The loop runs over a copy, since callbacks further down may change the child list.
    for (Transform* child : kids) child->gameObject->UpdateHierarchyActive(activeInHierarchy);
}

}  // namespace varn
