// Owns every object and runs the frame loop. Each frame, with dt = min(real dt, 1/3 s) x time scale:
//   1 input; 2 OnStart of what has not started; 3 fixed steps (OnFixedUpdate, physics, triggers);
//   4 OnUpdate; 5 routines, delayed calls and delayed destroys that are due; 6 animation;
//   7 OnLateUpdate; 8 draw; 9 destroy what was marked.
// Within a step components run in creation order. A template store is a scene that never runs:
// its objects are prototypes for Instantiate, and get no entry-point calls.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Time.h"

namespace varn {

class EngineContext;

class Scene {
public:
    enum class Kind { Live, TemplateStore };
    // A scene of the program's engine context, which must outlive it.
    explicit Scene(EngineContext& engine, Kind kind = Kind::Live);
    // A scene with an engine context of its own (tests, template stores): see EngineContext.
    explicit Scene(Kind kind = Kind::Live);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    bool IsLive() const { return kind == Kind::Live; }
    // The platform's services this scene runs with.
    EngineContext& Engine() const { return *engine; }

    // A new empty object (active) under parent.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A copy of original and its children, in this scene. References between the copied objects
    // and components point into the copy; others stay as they were. The copy keeps the name.
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Copies of several root objects at once (a loaded scene): references between any of them
    // point into the copies, and every OnCreate runs before the first OnEnable.
    std::vector<GameObject*> InstantiateAll(std::span<const GameObject* const> originals);
    // Takes effect at the end of the frame (or of the frame in which the delay has passed).
    void Destroy(GameObject* object, double delay = 0);
    // Destroys one object tree now: for template stores and loaders, never inside a frame.
    void DestroyImmediate(GameObject* object);
    // Destroys everything now, running OnDisable/OnDestroy (used when a scene closes).
    void Clear();

    GameObject* Find(std::string_view name) const;  // an active object by name
    std::vector<GameObject*> RootObjects() const;
    // From a list of the components of that type kept as they come and go, not a walk over all.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : OfType<T>()) {
            auto* t = ComponentCast<T>(c);
            if (t && (includeInactive || c->gameObject->ActiveInHierarchy())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : OfType<T>()) {
            auto* t = ComponentCast<T>(c);
            if (t && (includeInactive || c->gameObject->ActiveInHierarchy())) out.push_back(t);
        }
        return out;
    }
    // The same into out (cleared first), so that a caller each frame reuses its storage.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (Component* c : OfType<T>()) {
            auto* t = ComponentCast<T>(c);
            if (t && (includeInactive || c->gameObject->ActiveInHierarchy())) out.push_back(t);
        }
    }
    size_t ObjectCount() const { return objects.size(); }

    // One frame of realDt seconds (clamped to 1/3 s, then scaled).
    void Frame(double realDt);
    // Headless driving at a fixed frame time.
    void RunFrames(int count, double dt = 1.0 / 60.0);
    void RunSeconds(double seconds, double dt = 1.0 / 60.0);

    Time time;
    RoutineScheduler routines{time};

    // A system may be added from inside a frame (the first animator of a scene, made by a trigger);
    // it joins the frame's later steps.
    template <class S, class... Args>
    S& AddSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        systems.push_back({typeid(S), std::move(s)});
        return ref;
    }
    template <class S>
    S* GetSystem() const {
        for (const auto& [type, s] : systems) {
            if (type == typeid(S)) return static_cast<S*>(s.get());
        }
        return nullptr;
    }

    // Each system's Prepare, in the order they were added: the game has just built a stage.
    void PrepareSystems();

    // Delayed calls by name, in game time.
    void CallLater(Component* owner, double seconds, std::string name, std::function<void()> fn);
    void CancelCalls(Component* owner, std::string_view name = {});
    bool IsCallPending(const Component* owner, std::string_view name) const;

    // Runs fn, logging an exception that escapes it as an error naming what, and goes on. A
    // template, so that the calls of every frame build nothing.
    template <class F>
    static bool Guarded(const Component* c, std::string_view what, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            LogFailure(c, what, e.what());
        } catch (...) {
            LogFailure(c, what, "unknown exception");
        }
        return false;
    }
    // "what of Type on object/path failed: message", as an error.
    static void LogFailure(const Component* c, std::string_view what, const char* message);

private:
    // Told by objects and components as they change, to run their entry points.
    void OnComponentAttached(Component* c);
    void OnHierarchyActiveChanged(GameObject& obj, bool nowActive);
    void OnComponentEnabledChanged(Component* c);
    friend class GameObject;
    friend class Component;

    struct DelayedCall {
        Component* owner;
        std::shared_ptr<LifeToken> ownerToken;
        double due;
        std::string name;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };

    struct Placement {
        Vector3 position;
        Quaternion rotation;
    };
    using CloneMap = std::unordered_map<const Object*, Object*>;
    GameObject* CloneTree(const GameObject& src, Transform* parent, CloneMap& map,
                          std::vector<Component*>& cloned);
    GameObject* Build(const GameObject& original, Transform* parent, const Placement* placement);
    void SettleActive(GameObject& obj, bool parentActive);
    void AddLive(Component* c);
    void QueueStart(Component* c);
    void OfferStart(Component* c);
    void StartPending();
    void FixedSteps();
    void RunCalls();
    void DestroyMarked();
    void MarkForDestroy(GameObject& obj);
    void CreateAndEnable(std::span<GameObject* const> roots);
    void EnableTree(GameObject& obj);
    void DisableTree(GameObject& obj);
    void DestroyNow(GameObject& obj);

    Kind kind;
    std::unique_ptr<EngineContext> ownEngine;
    EngineContext* engine;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> live;  // creation order
    // The live components of each type asked for by type, in creation order, kept along with live.
    struct TypedList {
        bool (*matches)(Component*) = nullptr;
        std::vector<Component*> items;
    };
    mutable std::unordered_map<std::type_index, TypedList> typed;
    template <class T>
    const std::vector<Component*>& OfType() const {
        auto [it, fresh] = typed.try_emplace(std::type_index(typeid(T)));
        TypedList& list = it->second;
        if (fresh) {
            list.matches = [](Component* c) { return ComponentCast<T>(c) != nullptr; };
            for (Component* c : live) {
                if (list.matches(c)) list.items.push_back(c);
            }
        }
        return list.items;
    }
    // The live components whose type has its own OnUpdate, OnFixedUpdate, OnLateUpdate; creation order.
    enum HookList { kUpdateList, kFixedUpdateList, kLateUpdateList, kHookLists };
    std::array<std::vector<Component*>, kHookLists> hooked;
    // Components yet to start that may be ready, by their turn. One not ready when its turn comes
    // leaves the list, and is offered again when it becomes ready, rather than asked every frame.
    struct PendingStart {
        uint64_t order;
        Component* component;
        bool visited;  // its turn came in the pass under way
    };
    std::vector<PendingStart> pendingStart;
    uint64_t nextStartOrder = 1;
    std::vector<GameObject*> toDestroy;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<DelayedCall> calls;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems;
    double fixedAccumulator = 0;
    bool componentsRemoved = false;
};

}  // namespace varn
