/*
 * Passes a component's requests for routines, delayed calls and objects on to the scene of its
 * game object, with the component itself as owner of routines and calls. Timed work on an
 * unattached component does nothing or answers false, whereas the scene accessors need an attached
 * one.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace varn {

void Component::SetEnabled(bool value) {
    // Setting the same value again stops here, so the scene is told only of real changes.
    if (enabled == value) return;
    enabled = value;
    // Refreshed before the scene is told, so whatever the scene runs in response already reads the
    // new state.
    activeAndEnabled = enabled && gameObject && gameObject->ActiveInHierarchy();
    if (gameObject) gameObject->scene.OnComponentEnabledChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Read before the call below: argument order is unspecified, so the routine could be moved
    // from before its name was taken.
    std::string name = routine.Name();
    return StartRoutine(std::move(routine), std::move(name));
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    // An unattached component or a scene that is not live gives an empty handle silently; only an
    // inactive object is logged as an error.
    if (!gameObject || !gameObject->scene.IsLive()) return {};
    if (!gameObject->ActiveInHierarchy()) {
        Log::Error("routine " + name + " not started: " + DebugName() + " is inactive");
        return {};
    }
    return gameObject->scene.routines.Start(std::move(routine), this, std::move(name));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle && gameObject) gameObject->scene.routines.Stop(handle);
    // Cleared even when nothing was stopped, so the caller never keeps a stale handle.
    handle = {};
}

void Component::StopAllRoutines() {
    if (gameObject) gameObject->scene.routines.StopAll(this);
}

bool Component::IsRunning(RoutineHandle handle) const {
    return handle && gameObject && gameObject->scene.routines.IsRunning(handle);
}

void Component::CallLater(double seconds, std::string name, std::function<void()> fn) {
    if (gameObject) gameObject->scene.CallLater(this, seconds, std::move(name), std::move(fn));
}

void Component::CancelCalls() {
    if (gameObject) gameObject->scene.CancelCalls(this);
}

void Component::CancelCall(std::string_view name) {
    // An empty name cancels nothing; dropping all calls takes CancelCalls.
    if (gameObject && !name.empty()) gameObject->scene.CancelCalls(this, name);
}

bool Component::IsCallPending(std::string_view name) const {
    return gameObject && gameObject->scene.IsCallPending(this, name);
}

// From here to Destroy, gameObject is dereferenced unchecked, so these may be called only once the
// component is attached.
Scene& Component::GetScene() const {
    return gameObject->scene;
}

EngineContext& Component::Engine() const {
    return gameObject->scene.Engine();
}

const Time& Component::GetTime() const {
    return gameObject->scene.time;
}

GameObject* Component::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                   Transform* parent) const {
    return gameObject->scene.Instantiate(original, position, rotation, parent);
}

void Component::Destroy(GameObject* object, double delay) const {
    gameObject->scene.Destroy(object, delay);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Only a leading prefix goes: varn::Foo becomes Foo, while a varn:: inside template arguments
    // stays.
    if (name.rfind("varn::", 0) == 0) name.erase(0, 6);
    return name;
}

std::string Component::DebugName() const {
    return TypeName() + " on " + (gameObject ? gameObject->Path() : std::string("nothing"));
}

}  // namespace varn
