// Plays an AnimatorController on its object: parameter values, one current state per layer, the
// transitions between them, and the clip events, which call methods by name on the components of
// the object. What the states show is applied after each step: curves on the local transform, on
// described float fields ("SpriteRenderer.color.a") and on Alpha(); sprite frames on the sprite
// target and in CurrentSprite(). Advanced by the animation step with the scaled frame time, so
// time scale 0 stands still; a disabled animator stands still and restarts from the default
// states when enabled again.
#pragma once

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatedComponent.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AssetBinding.h"
#include "platform/anim/PropertyBinding.h"
#include "platform/core/Math.h"

namespace varn {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // cycles played: 2.25 is a quarter into the third cycle
    float length = 0;          // seconds of one cycle at speed 1
    float speed = 0;           // the state's speed now (its multiplier times its speed parameter)
    bool loop = false;
};

class Animator : public AnimatedComponent {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;  // multiplies every state's speed

    Animator() = default;
    // A copy takes the authored controller and speed, and starts afresh.
    Animator(const Animator& o) : AnimatedComponent(o), controller(o.controller), speed(o.speed) {}

    void SetController(std::shared_ptr<const AnimatorController> c);

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // also whether a trigger is set
    bool HasParameter(std::string_view name) const;

    // layer -1: the first layer that has the state. An unknown state is a warning and no change.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    int LayerCount() const { return static_cast<int>(layers.size()); }

    // The sprite frame shown now by the highest layer whose state has frames; empty when none.
    const std::string& CurrentSprite() const;
    // The alpha curve's value now; 1 when no state plays one.
    float Alpha() const { return alpha; }

    // Advances by dt seconds (the animation step calls this with the scaled frame time).
    void Animate(float dt) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& f) override;

private:
    struct Value {
        float number = 0;
        int integer = 0;
        bool flag = false;
    };
    struct LayerPlayback {
        int state = 0;
        double position = 0;   // seconds into the state at its own speed, from its start offset
        bool fresh = true;     // events at the starting position are still to fire
        unsigned entries = 0;  // state changes, so an event that changes state ends the old one's step
        const SpriteFrame* frame = nullptr;  // the frame last applied (in the controller)
        // No transition could be taken from this state at valueChanges == quietAt: until a
        // parameter changes, checking again only repeats the answer.
        bool quiet = false;
        uint64_t quietAt = 0;
        bool timeless = false;  // the state shows the same at every moment
        bool plain = false;     // the state has no events and no exit times: a quiet step only moves on
        bool noExits = false;   // no transition of the state waits on an exit time
        bool eventful = false;  // the state has events
        bool shows = false;     // the state has sprite frames
        double heldRate = 0;    // the state's speed while held
        // The clip times between which the frame last applied stays the one shown (empty until
        // the state has shown one).
        float frameFrom = 1;
        float frameUntil = 0;
        // A step of this state from eventsAfter raises nothing before nextEvent (or ever, when
        // nextEvent is infinite).
        double eventsAfter = std::numeric_limits<double>::quiet_NaN();
        double nextEvent = 0;
    };
    // A curve's value as last applied, to apply again while the pose is held.
    struct HeldWrite {
        int layer = 0;
        const AnimatedProperty* property = nullptr;  // none: look up the layer's frame
        int index = 0;
        float value = 0;
    };
    enum class BindState { Unresolved, Bound, Missing };
    struct Binding {
        BindState state = BindState::Unresolved;
        PropertyBinding target;
    };
    struct SpriteTarget {
        const std::string* name = nullptr;  // a state's spriteTarget, "Type.field"
        AssetBinding binding;
    };
    struct LoadedFrame {
        const SpriteFrame* frame = nullptr;
        std::type_index type = typeid(void);
        std::shared_ptr<const void> asset;
    };

    bool Ensure();  // builds the playback for the controller; false when there is none
    void Build();
    void Restart();
    int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* what) const;
    Value* Parameter(std::string_view name, AnimatorParameterType type, const char* what);
    const Value* Parameter(std::string_view name, AnimatorParameterType type, const char* what) const;
    const AnimatorState& StateOf(int layer) const;
    double StateSpeed(const AnimatorState& s) const;
    void Enter(int layer, int state, float normalizedTime);

    void Step(float dt);
    void AdvanceLayer(int layer, double step);
    static void MoveOn(LayerPlayback& p, double rate, double step);
    bool TryTransition(int layer, const double* landed);
    bool ConditionsHold(const AnimatorTransition& t) const;
    float Number(int parameter) const;  // an int parameter as a float
    bool ExitReached(const AnimatorState& s, const AnimatorTransition& t, double position,
                     const double* landed) const;
    bool NextExitPoint(const AnimatorState& s, double from, double to, double& at) const;
    bool FireEvents(int layer, const AnimatorState& s, double from, double to, bool inclusiveStart);
    bool RaiseBetween(int layer, const AnimatorState& s, double from, double to, bool inclusiveStart);
    static double NextEventAfter(const AnimatorState& s, double at);
    bool Raise(int layer, const AnimationEvent& e);

    static bool Timeless(const AnimatorState& s);
    static bool Plain(const AnimatorState& s);
    static bool NoExits(const AnimatorState& s);
    void ApplyPose();
    const SpriteFrame& FrameAt(LayerPlayback& p, const AnimatorState& s, float t) const;
    bool StepHeld(double step);
    void ApplyHeldPose();
    void ShowFrameNow(int layer);
    void ShowFrame(const AnimatorState& s, const SpriteFrame& frame);
    AssetBinding* SpriteTargetOf(const std::string& name);
    const std::shared_ptr<const void>& AssetOf(const SpriteFrame& frame, std::type_index type);
    void ApplyCurve(const AnimatedProperty& p, int index, float value, Vector3& euler, bool& turned);
    void WarnOnce(const std::string& key, const std::string& message) const;

    const AnimatorController* builtFor = nullptr;
    std::vector<Value> values;
    uint64_t valueChanges = 0;  // counts writes to values
    unsigned raised = 0;        // counts events raised
    std::vector<LayerPlayback> layers;
    std::vector<Binding> bindings;  // one per controller property
    std::vector<SpriteTarget> spriteTargets;
    std::vector<LoadedFrame> loadedFrames;  // each frame's sprite, loaded when first shown
    PropertyBinding alphaTarget;
    bool alphaTargetTried = false;
    Vector3 restEuler;
    bool resetParameters = false;
    const SpriteFrame* currentFrame = nullptr;
    float alpha = 1;
    // Every layer sits, with no transition to check until a parameter is written and no exit time
    // to meet, in a state whose curves can no longer change (one moment only, or played once and
    // past its end) or that has none: a step moves the layers on, looks up the frames of those
    // that still move, and applies again the curve values worked out when this was found. A step
    // that would reach an event goes the whole way instead.
    bool held = false;
    uint64_t heldAt = 0;  // valueChanges when found
    std::vector<HeldWrite> heldWrites;
    bool heldAnyAlpha = false;
    bool heldTurned = false;
    Quaternion heldRotation;
    int heldShownBy = -1;  // the highest layer whose state has frames
    mutable std::set<std::string> warned;
};

}  // namespace varn
