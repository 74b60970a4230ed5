// A piece of behaviour on a game object. The scene calls its entry points; it may run timed
// routines and delayed calls, which belong to it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace varn {

class Collider;
class ComponentType;
class EngineContext;
class Fields;
class GameObject;
class Scene;
class Transform;
struct Time;

class Component : public Object {
public:
    Component() = default;
    // Copies authored values only; the copy belongs to no object until it is attached.
    Component(const Component& o) : Object(o), enabled(o.enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // The object this component is attached to, and its transform; null until attached.
    GameObject* GetGameObject() const { return gameObject; }
    Transform* GetTransform() const { return transform; }

    // Entry points, called by the scene (see Scene for the order within a frame).
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    // A base class's own set-up at creation (a manager registering itself), run just before
    // OnCreate; a base overrides it final, so that no subclass has to remember to call it.
    virtual void BeforeCreate() {}

public:
    // Authored fields and the methods that buttons and animation events may call by name.
    virtual void Describe(Fields&) {}
    // One of the described fields was written from outside (an animation curve) with a new value: a
    // component that keeps others up to date on its fields tells them here.
    virtual void OnFieldWritten() {}

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Kept by the component and its object as either changes: the frame asks it of every component.
    bool IsActiveAndEnabled() const { return activeAndEnabled; }
    bool Started() const { return started; }

    // Timed routines end when this component's object is deactivated or destroyed.
    // Error lines name the routine by its function, or by name when given.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(Routine routine, std::string name);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // A delayed call in game time; it survives deactivation and is cancelled by destruction.
    void CallLater(double seconds, std::string name, std::function<void()> fn);
    void CancelCalls();
    void CancelCall(std::string_view name);
    bool IsCallPending(std::string_view name) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    Scene& GetScene() const;
    // The platform's services of this component's scene (random stream, input, cameras...).
    EngineContext& Engine() const;
    const Time& GetTime() const;
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr) const;
    void Destroy(GameObject* object, double delay = 0) const;

    // "TypeName on object/path", for log lines.
    std::string DebugName() const;
    std::string TypeName() const;

    // The per-frame entry points a type has its own of: the scene does not call the empty ones.
    enum Hook : uint8_t { kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4 };
    template <class T>
    static constexpr uint8_t HooksOf() {
        using Empty = void (Component::*)();
        return (std::is_same_v<decltype(&T::OnUpdate), Empty> ? 0 : kUpdateHook) |
               (std::is_same_v<decltype(&T::OnFixedUpdate), Empty> ? 0 : kFixedUpdateHook) |
               (std::is_same_v<decltype(&T::OnLateUpdate), Empty> ? 0 : kLateUpdateHook);
    }

private:
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    const ComponentType* type = nullptr;  // set with the two above, when made on an object
    bool enabled = true;
    bool activeAndEnabled = false;  // enabled, on an object active in the hierarchy
    bool created = false;
    bool started = false;
    bool enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued = false;   // in the scene's list of components that may start
    uint32_t pendingCalls = 0;  // its delayed calls not yet run or cancelled
    uint64_t startOrder = 0;    // its turn to start, given as it came into the scene
    friend class Scene;
    friend class GameObject;
};

}  // namespace varn
