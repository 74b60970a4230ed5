/*
 * Plays a controller's states on one object: each layer holds a state and a position in clip
 * seconds, a step moves the layers, takes transitions and raises events, and ApplyPose then writes
 * the frames and curves they show. Ensure rebuilds the per-controller data when builtFor no longer
 * matches, so it has to run before values or layers are changed. The counter valueChanges ties the
 * shortcuts together: a layer found quiet, or an animator found held, is trusted only while that
 * count stands still, and otherwise the full step runs again.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Transform.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Animator>("Animator");

// Slack for comparing times built up by repeated addition, so that a point already landed on is
// not met a second time through rounding.
constexpr double kEpsilon = 1e-9;
// Transitions taken in one step of one layer, so two states that lead to each other cannot hang.
constexpr int kMaxHops = 8;
// Cycles of a looping state whose events one step raises; a faster state skips the older ones.
constexpr long kMaxCycles = 64;

// "name" in quotes. Built by appending: g++ 12 warns falsely on literal + std::string.
std::string Quote(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 2);
    out += '"';
    out += name;
    out += '"';
    return out;
}

const char* ParameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

// The key names the subject, so a fault met on every frame is logged once. Nothing here clears the
// set, so a rebuild or a new controller does not bring the warning back.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (!warned.insert(key).second) return;
    Log::Warning(DebugName() + ": " + message);
}

// Clearing builtFor forces a rebuild even when the same controller is given again: parameters
// return to their defaults and each layer enters its default state. While the animator is off, the
// pose waits for OnEnable.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller = std::move(c);
    builtFor = nullptr;
    Ensure();
    if (IsActiveAndEnabled()) ApplyPose();
}

bool Animator::Ensure() {
    if (!controller) {
        builtFor = nullptr;
        return false;
    }
    if (builtFor != controller.get()) Build();
    return true;
}

void Animator::Build() {
    builtFor = controller.get();
    // The values below go back to their defaults, so anything remembered against the old count
    // must be looked at again.
    ++valueChanges;
    values.assign(controller->parameters.size(), {});
    for (size_t i = 0; i < values.size(); ++i) {
        const AnimatorParameter& p = controller->parameters[i];
        values[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    bindings.assign(controller->properties.size(), {});
    spriteTargets.clear();
    loadedFrames.clear();
    alphaTarget.Reset();
    alphaTargetTried = false;
    resetParameters = false;
    // The turn the object has at build time. ApplyPose starts from it, so an axis without a curve
    // keeps this angle while another axis is animated.
    if (GetTransform()) restEuler = GetTransform()->LocalEulerAngles();
    layers.assign(controller->layers.size(), {});
    currentFrame = nullptr;
    held = false;
    // Last, because entering a state needs the layers and values sized above.
    Restart();
}

void Animator::Restart() {
    for (size_t l = 0; l < layers.size(); ++l) {
        // ApplyPose assigns a sprite only when the frame differs from this one, so forgetting it
        // makes the first frame show again, also on a target that was bound anew.
        layers[l].frame = nullptr;
        Enter(static_cast<int>(l), controller->layers[l].defaultState, 0);
    }
}

void Animator::OnCreate() {
    Ensure();
}

// Turning on starts the states over and writes the pose at once. Parameters return to their
// defaults only after an OnDisable, so values set before the first enabling survive, while values
// set during an off period are lost.
void Animator::OnEnable() {
    if (!Ensure()) return;
    if (resetParameters) {
        ++valueChanges;
        for (size_t i = 0; i < values.size(); ++i) {
            const AnimatorParameter& p = controller->parameters[i];
            values[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
        }
        resetParameters = false;
    }
    // Components may have come or gone while it was off.
    for (Binding& b : bindings) b = {};
    spriteTargets.clear();
    alphaTarget.Reset();
    alphaTargetTried = false;
    Restart();
    ApplyPose();
}

void Animator::OnDisable() {
    resetParameters = true;
}

void Animator::Describe(Fields& f) {
    f.Field("controller", controller);
    f.Field("speed", speed);
    f.Method("Play", [this](const std::string& state) { Play(state); });
    f.Method("SetTrigger", [this](const std::string& name) { SetTrigger(name); });
    f.Method("ResetTrigger", [this](const std::string& name) { ResetTrigger(name); });
}

// --- parameters

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, const char* what) const {
    if (!controller) {
        std::string message = what;
        message += ' ';
        message += Quote(name);
        WarnOnce("no controller", message + ": no controller");
        return -1;
    }
    const int i = controller->FindParameter(name);
    if (i < 0) {
        const std::string quoted = Quote(name);
        WarnOnce("no parameter " + quoted, "no parameter " + quoted + " in " + controller->source);
        return -1;
    }
    const AnimatorParameterType actual = controller->parameters[i].type;
    // Bool access also fits a trigger, so SetBool and GetBool work on one. The reverse does not
    // hold: SetTrigger on a bool is refused with a warning.
    const bool fits =
        actual == type || (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
    if (!fits) {
        const std::string quoted = Quote(name);
        std::string message = what;
        message += ": parameter " + quoted + " is a " + ParameterTypeName(actual) + ", not a " +
                   ParameterTypeName(type);
        WarnOnce("type " + quoted, message);
        return -1;
    }
    return i;
}

// The count goes up before the caller writes, even if the value turns out the same. Code that sets
// a parameter on every frame therefore keeps the layers from staying quiet and the animator from
// staying held.
Animator::Value* Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* what) {
    const int i = ParameterIndex(name, type, what);
    if (i < 0 || !Ensure()) return nullptr;
    ++valueChanges;
    return &values[i];
}

// Reading cannot build anything and does not count as a change. Before the data has been built for
// the current controller it yields null, and the getters answer 0 or false instead of the
// parameter's default.
const Animator::Value* Animator::Parameter(std::string_view name, AnimatorParameterType type,
                                           const char* what) const {
    const int i = ParameterIndex(name, type, what);
    return i >= 0 && builtFor == controller.get() ? &values[i] : nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Parameter(name, AnimatorParameterType::Float, "SetFloat")) v->number = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Parameter(name, AnimatorParameterType::Int, "SetInteger")) v->integer = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Parameter(name, AnimatorParameterType::Bool, "SetBool")) v->flag = value;
}

void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger")) v->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->flag = false;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return v ? v->number : 0;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return v ? v->integer : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return v ? v->flag : false;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

// --- states

const AnimatorState& Animator::StateOf(int layer) const {
    return controller->layers[layer].states[layers[layer].state];
}

double Animator::StateSpeed(const AnimatorState& s) const {
    double rate = s.speed;
    if (s.speedParameter >= 0) rate *= values[s.speedParameter].number;
    // A state cannot run backwards: speed 2 with a parameter of 0.5 gives 1, and with a parameter
    // of -1 the product is raised to 0, which stops the state.
    return std::max(0.0, rate);
}

void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerPlayback& p = layers[layer];
    p.state = state;
    // normalizedTime counts clip lengths: 0.5 in a state of 2 seconds starts it at 1 second. A
    // negative value starts it at 0.
    p.position = std::max(0.0f, normalizedTime) * static_cast<double>(StateOf(layer).length);
    // Makes the first step include its own starting point, so an event at time 0 is raised. Later
    // steps leave their start out, because the step before has covered it.
    p.fresh = true;
    p.quiet = false;
    p.timeless = Timeless(StateOf(layer));
    p.plain = Plain(StateOf(layer));
    p.noExits = NoExits(StateOf(layer));
    p.eventful = !StateOf(layer).events.empty();
    p.shows = !StateOf(layer).frames.empty();
    // An interval from 1 to 0 contains no time, so FrameAt has to search first and cannot return
    // the frame left over from the previous state.
    p.frameFrom = 1;
    p.frameUntil = 0;
    // NaN equals nothing, so neither FireEvents nor StepHeld can take its shortcut before a step
    // has looked for the next event.
    p.eventsAfter = std::numeric_limits<double>::quiet_NaN();
    // Counting entries shows a change even when an event plays the state that is already running.
    ++p.entries;
    held = false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!Ensure()) {
        WarnOnce("no controller", "Play " + Quote(state) + ": no controller");
        return;
    }
    const int l = layer >= 0 ? layer : controller->FindLayerOf(state);
    const int s = controller->FindState(l, state);
    if (s < 0) {
        std::string message = "Play: no state " + Quote(state);
        if (layer >= 0) message += " in layer " + std::to_string(layer);
        WarnOnce("play " + Quote(state), message + " in " + controller->source);
        return;
    }
    // The pose is written now and not at the next step, so the new state shows at once. When an
    // event calls Play, the raised entry count makes the running step of that layer stop.
    Enter(l, s, normalizedTime);
    ApplyPose();
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller || builtFor != controller.get() || layer < 0 || layer >= LayerCount()) return info;
    const AnimatorState& s = StateOf(layer);
    info.name = s.name;
    info.length = s.length;
    info.loop = s.loop;
    info.speed = static_cast<float>(StateSpeed(s));
    // The position is not wrapped for loops, so a looping state of 2 seconds at position 5 reports
    // 2.5: two full cycles and a half.
    info.normalizedTime = static_cast<float>(layers[layer].position / s.length);
    return info;
}

const std::string& Animator::CurrentSprite() const {
    static const std::string none;
    return currentFrame && builtFor == controller.get() ? currentFrame->sprite : none;
}

bool Animator::IsInState(std::string_view state, int layer) const {
    return controller && builtFor == controller.get() && layer >= 0 && layer < LayerCount() &&
           StateOf(layer).name == state;
}

// --- stepping

void Animator::Animate(float dt) {
    // Held means that the last ApplyPose found nothing left to decide in any layer, so the step
    // can be reduced to moving positions and repeating known writes. A parameter write, an entered
    // state or another controller leads back to the full step.
    if (!held || heldAt != valueChanges || builtFor != controller.get()) {
        Step(dt);
        return;
    }
    const double step = static_cast<double>(dt) * std::max(0.0f, speed);
    if (step <= 0) return;
    if (!StepHeld(step)) Step(dt);
}

// What AdvanceLayer comes to for held layers: no transition, no exit time, and no event reached
// (the next one known lies beyond the step). False, with nothing changed, when an event is due.
bool Animator::StepHeld(double step) {
    const bool moves = step > kEpsilon;  // else the layers stay where they are
    // The first pass only asks and the second one moves. With a single pass, a refusal by a later
    // layer would leave earlier ones already moved, and the full step would move them again.
    for (const LayerPlayback& p : layers) {
        if (!moves || !p.eventful || p.heldRate <= 0) continue;
        const double to = p.position + step * p.heldRate;
        // The stored next event is good only if the layer still stands where it was worked out.
        // The comparison is negated so that -inf, the answer for an unknown next event, also leads
        // to the full step.
        if (p.fresh || p.position != p.eventsAfter || !(p.nextEvent > to + kEpsilon)) return false;
    }
    for (LayerPlayback& p : layers) {
        if (!moves || p.heldRate <= 0) continue;
        const double to = p.position + step * p.heldRate;
        p.fresh = false;
        if (p.eventful) p.eventsAfter = to;
        p.position = to;
    }
    ApplyHeldPose();
    return true;
}

// Out of line, so that the held step above sets up none of what this one needs.
[[gnu::noinline]] void Animator::Step(float dt) {
    if (!Ensure()) return;
    const double step = static_cast<double>(dt) * std::max(0.0f, speed);
    if (step <= 0) return;
    const AnimatorController* playing = controller.get();
    for (int l = 0; l < LayerCount(); ++l) {
        const unsigned raisedBefore = raised;
        AdvanceLayer(l, step);
        // An event may have turned the animator off or swapped its controller; nothing else can.
        if (raised != raisedBefore && (!IsActiveAndEnabled() || controller.get() != playing)) break;
    }
    if (controller.get() == playing) ApplyPose();
}

// Spends the step in stretches. It takes the transitions that hold now, moves to the end of the
// step or to the next exit time, whichever comes first, raises the events on that stretch and goes
// round with what is left. With a 2-second state at 1.9, an exit time of 1 and a step of 0.3 at
// rate 1, it lands on 2.0, takes the transition, and the new state receives the remaining 0.2.
void Animator::AdvanceLayer(int layer, double step) {
    LayerPlayback& p = layers[layer];
    // With no events, no exit times and no value written since the last look, there is nothing to
    // meet on the way.
    if (p.plain && p.quiet && p.quietAt == valueChanges) {
        MoveOn(p, StateSpeed(StateOf(layer)), step);
        return;
    }
    double remaining = step;
    double landedAt = 0;
    const double* landed = nullptr;
    int hops = 0;
    int landings = 0;
    for (;;) {
        const bool settled =
            !landed && p.quiet && p.quietAt == valueChanges;  // TryTransition's own first check
        // When the hops are used up, the layer spends the rest of the step in the state it has
        // reached.
        if (hops < kMaxHops && !settled && TryTransition(layer, landed)) {
            ++hops;
            landed = nullptr;
            continue;
        }
        landed = nullptr;
        if (remaining <= kEpsilon) return;
        const AnimatorState& s = StateOf(layer);
        const double rate = StateSpeed(s);
        if (rate <= 0) return;
        const double from = p.position;
        double to = from + remaining * rate;
        double exitAt = 0;
        // After kMaxCycles landings exit times are no longer looked for and the rest of the step
        // is taken in one stretch, which bounds the loop for very short clips.
        const bool exits = landings < kMaxCycles && NextExitPoint(s, from, to, exitAt);
        if (exits) to = exitAt;
        const bool inclusiveStart = p.fresh;
        p.fresh = false;
        // On false the event has already decided the layer's state or position, so nothing may be
        // written to the layer after it.
        if (!FireEvents(layer, s, from, to, inclusiveStart)) return;
        p.position = to;
        if (!exits) return;
        ++landings;
        // The stretch is in clip seconds and has to be turned back into step time: 0.5 clip
        // seconds at rate 2 use up 0.25.
        remaining -= (to - from) / rate;
        landedAt = to;
        landed = &landedAt;
    }
}

// What a step of a quiet plain state comes to: the loop of AdvanceLayer without its checks.
void Animator::MoveOn(LayerPlayback& p, double rate, double step) {
    if (step <= kEpsilon || rate <= 0) return;
    p.fresh = false;
    p.position += step * rate;
}

// Any-state transitions are tried before the state's own, each group in its listed order, and the
// first that holds is taken. A non-null landed says that the layer stands exactly on an exit
// point, the one moment when a looping state may leave by exit time.
bool Animator::TryTransition(int layer, const double* landed) {
    LayerPlayback& p = layers[layer];
    if (!landed && p.quiet && p.quietAt == valueChanges) return false;
    const AnimatorLayer& def = controller->layers[layer];
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& t : def.anyStateTransitions) {
        if (t.to == p.state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) {
            chosen = &t;
            break;
        }
    }
    // Away from a landing, only a state that plays once has transitions that wait on time.
    bool timed = landed != nullptr;
    if (!chosen) {
        const AnimatorState& s = StateOf(layer);
        for (const AnimatorTransition& t : s.transitions) {
            timed = timed || (t.hasExitTime && !s.loop);
            if (t.hasExitTime && !ExitReached(s, t, p.position, landed)) continue;
            if (ConditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) {
        // Quiet means that another look is pointless until a value changes. A state that plays
        // once and has an exit time is not quiet, since the passing of time alone may open its
        // transition, and a look made at a landing is not kept either.
        p.quiet = !timed;
        p.quietAt = valueChanges;
        return false;
    }
    // The trigger is used up by the transition that took it.
    for (const AnimatorCondition& c : chosen->conditions) {
        if (c.mode == ConditionMode::Trigger) values[c.parameter].flag = false;
    }
    // A used-up trigger may matter to other layers too, so the new count makes them look again.
    // Layers are stepped in order: a trigger taken by layer 0 is already down when layer 1 looks.
    ++valueChanges;
    Enter(layer, chosen->to, chosen->offset);
    return true;
}

float Animator::Number(int parameter) const {
    // The setters write integers and floats to separate members, so the parameter's type decides
    // which one holds the current value.
    const bool isInt = controller->parameters[parameter].type == AnimatorParameterType::Int;
    return isInt ? static_cast<float>(values[parameter].integer) : values[parameter].number;
}

// All conditions must hold, and an empty list does: a transition with nothing but an exit time is
// taken as soon as that time is met.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values[c.parameter];
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::Greater:
                holds = Number(c.parameter) > c.threshold;
                break;
            case ConditionMode::Less:
                holds = Number(c.parameter) < c.threshold;
                break;
            case ConditionMode::Equals:
                // Equality is tested on the integer member, with the threshold cut towards zero:
                // 2.7 is compared as 2.
                holds = v.integer == static_cast<int>(c.threshold);
                break;
            case ConditionMode::NotEquals:
                holds = v.integer != static_cast<int>(c.threshold);
                break;
            case ConditionMode::True:
            case ConditionMode::Trigger:
                holds = v.flag;
                break;
            case ConditionMode::False:
                holds = !v.flag;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// A looping state meets its exit time once in every cycle from the first; a state that plays once
// meets it from that time on.
bool Animator::ExitReached(const AnimatorState& s, const AnimatorTransition& t, double position,
                           const double* landed) const {
    const double exitPos = static_cast<double>(t.exitTime) * s.length;
    if (!s.loop) return position >= exitPos - kEpsilon;
    if (!landed || *landed < exitPos - kEpsilon) return false;
    // The landing counts when it lies a whole number of cycles after the first exit point. With a
    // length of 2 and an exit time of 0.75, the points are 1.5, 3.5, 5.5 and so on: a landing on
    // 5.5 gives 2 cycles and passes, one on 4.5 gives 1.5 and does not.
    const double cycles = (*landed - exitPos) / s.length;
    return std::abs(cycles - std::round(cycles)) * s.length < 1e-6;
}

// Finds the earliest exit point after from and no later than to. Leaving out from itself matters,
// because AdvanceLayer would otherwise land on the same point over and over.
bool Animator::NextExitPoint(const AnimatorState& s, double from, double to, double& at) const {
    bool found = false;
    for (const AnimatorTransition& t : s.transitions) {
        if (!t.hasExitTime) continue;
        const double exitPos = static_cast<double>(t.exitTime) * s.length;
        double x = exitPos;
        if (s.loop && x <= from + kEpsilon) {
            // The first repetition after from: with an exit point at 1.5, a length of 2 and from
            // at 3.6, the floor of 2.05 is 2, which gives 5.5. The next line adds one more cycle
            // if rounding yields from itself.
            x = exitPos + std::floor((from - exitPos) / s.length + 1) * s.length;
            if (x <= from + kEpsilon) x += s.length;
        }
        if (x <= from + kEpsilon || x > to + kEpsilon) continue;
        if (!found || x < at) at = x;
        found = true;
    }
    // The slack above may accept a point slightly past the end; the clamp keeps the layer from
    // moving further than the step allows.
    if (found) at = std::min(at, to);
    return found;
}

// Raises the events met between from and to, in time order over every cycle crossed. False when an
// event changed this layer's state or turned the animator off: the rest of the step is dropped. A
// step that ends before the next event found by the step before it raises nothing without a look.
bool Animator::FireEvents(int layer, const AnimatorState& s, double from, double to, bool inclusiveStart) {
    if (s.events.empty()) return true;
    LayerPlayback& p = layers[layer];
    if (!inclusiveStart && from == p.eventsAfter && p.nextEvent > to + kEpsilon) {
        p.eventsAfter = to;
        return true;
    }
    if (!RaiseBetween(layer, s, from, to, inclusiveStart)) return false;
    LayerPlayback& after = layers[layer];  // an event may have rebuilt the layers
    after.eventsAfter = to;
    after.nextEvent = NextEventAfter(s, to);
    return true;
}

// The earliest event time that a step from `at` would reach, worked out as that step would; -inf
// when a later cycle could not be shown to come after it.
double Animator::NextEventAfter(const AnimatorState& s, double at) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    double next = kNever;
    if (!s.loop) {
        for (const AnimationEvent& e : s.events) {
            if (e.time > at + kEpsilon) next = std::min(next, static_cast<double>(e.time));
        }
        return next;
    }
    const double length = s.length;
    // For a length or position outside this range the cycle arithmetic is not relied on. The
    // answer -inf fails the callers' test, so every step then looks for its events itself.
    if (!(length > 0 && at >= 0 && at < length * 0x1p40)) return -kNever;
    // Begins one cycle early because an event at the very end of a cycle falls on the start of the
    // next. With a length of 2 at position 5, cycles 1 to 4 are looked at, and an event at 0.5
    // gives 6.5 as the next time.
    const long first = static_cast<long>(std::floor(at / length)) - 1;
    const long beyond = first + 3;
    for (long k = std::max(first, 0L); k <= beyond; ++k) {
        for (const AnimationEvent& e : s.events) {
            const double t = k * length + e.time;
            if (t > at + kEpsilon) next = std::min(next, t);
        }
    }
    // Each event's time in a later cycle is no earlier than in the last cycle looked at.
    for (const AnimationEvent& e : s.events) {
        if (!(beyond * length + e.time > at + kEpsilon)) return -kNever;
    }
    return next;
}

bool Animator::RaiseBetween(int layer, const AnimatorState& s, double from, double to, bool inclusiveStart) {
    const unsigned entries = layers[layer].entries;
    auto inWindow = [&](double t) {
        // The end belongs to the window and the start does not, unless the state was just entered.
        // An event at 1.5 is raised by the step from 1.0 to 1.5 and not again by the one that
        // starts at 1.5.
        return (inclusiveStart ? t >= from - kEpsilon : t > from + kEpsilon) && t <= to + kEpsilon;
    };
    // Stopped by an event: if the state is still the same, it rests where that event sits.
    auto stopAt = [&](double t) {
        if (layers[layer].entries == entries) layers[layer].position = t;
        return false;
    };
    if (!s.loop) {
        // Events go out in the order of the list; nothing here sorts them, so the time order has
        // to come from the controller.
        for (const AnimationEvent& e : s.events) {
            if (inWindow(e.time) && !Raise(layer, e)) return stopAt(e.time);
        }
        return true;
    }
    const double length = s.length;
    long first =
        static_cast<long>(std::floor(from / length)) - 1;  // an event at the very end of the cycle before
    const long last = static_cast<long>(std::floor(to / length));
    // A step that reaches cycle 200 from far behind starts at cycle 136, so a long frame cannot
    // flood the object with old events.
    if (last - first > kMaxCycles) first = last - kMaxCycles;
    for (long k = std::max(first, 0L); k <= last; ++k) {
        for (const AnimationEvent& e : s.events) {
            const double t = k * length + e.time;
            if (inWindow(t) && !Raise(layer, e)) return stopAt(t);
        }
    }
    return true;
}

bool Animator::Raise(int layer, const AnimationEvent& e) {
    // Step compares this count before and after a layer, and checks for a disabled animator or a
    // swapped controller only when it has moved.
    ++raised;
    const unsigned entries = layers[layer].entries;
    const AnimatorController* playing = controller.get();
    // A result of 0 alone does not bring the warning; it is given only if no enabled component has
    // a method of that name.
    if (MethodCall::InvokeOnObject(*GetGameObject(), e.function, e.argument) == 0) {
        const bool anyHas =
            std::any_of(GetGameObject()->Components().begin(), GetGameObject()->Components().end(),
                        [&](const auto& c) { return c->Enabled() && MethodCall::Has(*c, e.function); });
        if (!anyHas) {
            WarnOnce("event " + e.function, "animation event " + e.function + " of state " +
                                                StateOf(layer).name +
                                                ": no enabled component of the object has that method");
        }
    }
    // True only if the event left everything in place: the same controller, no state entered on
    // this layer, and the animator still on. Otherwise the caller drops the rest of the layer's
    // step.
    return controller.get() == playing && layers[layer].entries == entries && IsActiveAndEnabled();
}

// --- what the states show

namespace {
// Rotation curves are collected into one set of angles and written together, so they are kept as a
// single held rotation and not as separate held writes.
bool TurnsBy(PropertyKind kind) {
    return kind == PropertyKind::RotationX || kind == PropertyKind::RotationY ||
           kind == PropertyKind::RotationZ;
}
}  // namespace

bool Animator::NoExits(const AnimatorState& s) {
    return std::none_of(s.transitions.begin(), s.transitions.end(),
                        [](const AnimatorTransition& t) { return t.hasExitTime; });
}

bool Animator::Plain(const AnimatorState& s) {
    return s.events.empty() && NoExits(s);
}

// Shows the same at every moment: one sprite frame at most, and curves of one key at most.
bool Animator::Timeless(const AnimatorState& s) {
    return s.frames.size() <= 1 && std::all_of(s.curves.begin(), s.curves.end(), [](const PropertyCurve& c) {
               return c.curve.keys.size() <= 1;
           });
}

// Writes the layers in order, so a later layer wins where two drive the same property or show a
// frame. On the way it records in heldWrites what a held step would have to repeat, and finds out
// whether every layer is settled enough for that.
void Animator::ApplyPose() {
    if (!Ensure() || !GetGameObject()) return;
    const uint64_t changesBefore = valueChanges;
    Vector3 euler = restEuler;
    bool turned = false;
    bool anyAlpha = false;
    bool holds = true;
    heldWrites.clear();
    const SpriteFrame* shown = nullptr;
    for (int l = 0; l < LayerCount(); ++l) {
        const AnimatorState& s = StateOf(l);
        LayerPlayback& p = layers[l];
        // A state that plays once stops changing when it reaches its length: at position 3, a clip
        // of 2 seconds is still shown as at 2.
        const bool fixed = p.timeless || (!s.loop && p.position >= s.length);
        // Sprite frames may go on moving while held, since they can be looked up cheaply; curves
        // may not, unless what they show is fixed. An exit time or a look that is out of date also
        // rules holding out.
        holds = holds && p.noExits && p.quiet && p.quietAt == valueChanges && (fixed || s.curves.empty());
        if (holds && !fixed && p.shows) heldWrites.push_back({l, nullptr, 0, 0});  // frames to look up
        float t = 0;
        if (!p.timeless) {
            const double cyclePos = s.loop ? math::CycleTime(p.position, s.length)
                                           : std::min(p.position, static_cast<double>(s.length));
            t = static_cast<float>(cyclePos);
        }
        if (!s.frames.empty()) {
            const SpriteFrame& frame = p.timeless ? s.frames.front() : FrameAt(p, s, t);
            // Compared by address, so the asset is assigned only when another frame comes up and
            // not on every step.
            if (&frame != p.frame) {
                p.frame = &frame;
                ShowFrame(s, frame);
            }
            shown = &frame;
        }
        for (const PropertyCurve& c : s.curves) {
            const AnimatedProperty& prop = controller->properties[c.property];
            anyAlpha = anyAlpha || prop.kind == PropertyKind::Alpha;
            const float value = c.curve.Evaluate(t);
            ApplyCurve(prop, c.property, value, euler, turned);
            if (holds && !TurnsBy(prop.kind)) heldWrites.push_back({l, &prop, c.property, value});
        }
    }
    // Without an alpha curve the value goes back to 1, so it does not keep what an earlier state
    // left. Only this member is reset; the bound target is not written.
    if (!anyAlpha) alpha = 1;
    Quaternion rotation;
    if (turned) {
        rotation = Quaternion::Euler(euler);
        GetTransform()->SetLocalRotation(rotation);
    }
    currentFrame = shown;
    // A change counted while the pose was being written makes the recorded picture out of date, so
    // it is not kept.
    held = holds && valueChanges == changesBefore;
    if (!held) return;
    heldAt = valueChanges;
    // The rate can be stored because it depends on the state and its speed parameter, and a change
    // of either ends the hold. The animator's own speed is left out and applied anew on each step.
    for (int l = 0; l < LayerCount(); ++l) layers[l].heldRate = StateSpeed(StateOf(l));
    heldAnyAlpha = anyAlpha;
    heldTurned = turned;
    heldShownBy = -1;
    for (int l = 0; l < LayerCount(); ++l) heldShownBy = layers[l].shows ? l : heldShownBy;
    heldRotation = rotation;
}

// ApplyPose for held layers, in its order: the frame for the clip time of a layer whose frames
// still move, and the same curve writes as the last ApplyPose (code may have moved the object or
// written the field since, and the pose wins as it would have).
void Animator::ApplyHeldPose() {
    Vector3 euler;  // the rotation is applied whole below
    bool turned = false;
    for (size_t i = 0; i < heldWrites.size(); ++i) {
        // Copied, and reached by index, so that the loop stays valid if a write leads to
        // ApplyPose, which clears this list.
        const HeldWrite w = heldWrites[i];
        if (!w.property) {
            ShowFrameNow(w.layer);
        } else if (w.property->kind == PropertyKind::Alpha && alphaTargetTried) {
            // ApplyCurve's own steps for an alpha already bound, the commonest held curve.
            alpha = w.value;
            alphaTarget.Write(w.value);
        } else {
            ApplyCurve(*w.property, w.index, w.value, euler, turned);
        }
    }
    if (!heldAnyAlpha) alpha = 1;
    if (heldTurned) GetTransform()->SetLocalRotation(heldRotation);
    currentFrame = heldShownBy >= 0 ? layers[heldShownBy].frame : nullptr;
}

// The frame of a held layer for its clip time now, shown when it changed.
void Animator::ShowFrameNow(int layer) {
    LayerPlayback& p = layers[layer];
    const AnimatorState& s = StateOf(layer);
    const double cyclePos =
        s.loop ? math::CycleTime(p.position, s.length) : std::min(p.position, static_cast<double>(s.length));
    const SpriteFrame& frame = FrameAt(p, s, static_cast<float>(cyclePos));
    if (&frame != p.frame) {
        p.frame = &frame;
        ShowFrame(s, frame);
    }
}

// The frame shown at clip time t: the last that starts at or before t, else the first. The search
// is skipped while t stays between the start of the frame last found and the start of the next.
const SpriteFrame& Animator::FrameAt(LayerPlayback& p, const AnimatorState& s, float t) const {
    // The shortcut relies on both callers storing the returned frame in p.frame. The list must not
    // be empty. With frames at 0, 0.1 and 0.2, time 0.15 finds the one at 0.1, which then serves
    // from 0.1 up to but not including 0.2.
    if (t >= p.frameFrom && t < p.frameUntil) return *p.frame;
    const auto next = std::upper_bound(s.frames.begin(), s.frames.end(), t,
                                       [](float time, const SpriteFrame& f) { return time < f.time; });
    const auto shown = next == s.frames.begin() ? next : next - 1;
    constexpr float kNever = std::numeric_limits<float>::infinity();
    // The first frame also serves the times before its own start and the last one has no end, so
    // the stored interval is open on those sides.
    p.frameFrom = shown == s.frames.begin() ? -kNever : shown->time;
    p.frameUntil = shown + 1 == s.frames.end() ? kNever : (shown + 1)->time;
    return *shown;
}

void Animator::ShowFrame(const AnimatorState& s, const SpriteFrame& frame) {
    if (AssetBinding* target = SpriteTargetOf(s.spriteTarget)) target->Assign(AssetOf(frame, target->Type()));
}

// Bound again when its component has gone, or while the object has none.
AssetBinding* Animator::SpriteTargetOf(const std::string& name) {
    auto it = std::find_if(spriteTargets.begin(), spriteTargets.end(),
                           [&](const SpriteTarget& t) { return t.name == &name || *t.name == name; });
    // The entry keeps a pointer to the name inside the controller, so the list is emptied when
    // another controller is built. The pointer returned below is good only until the next
    // insertion.
    if (it == spriteTargets.end()) it = spriteTargets.insert(it, {&name, {}});
    if (!it->binding.Bound() && !it->binding.Bind(*GetGameObject(), name)) return nullptr;
    return &it->binding;
}

const std::shared_ptr<const void>& Animator::AssetOf(const SpriteFrame& frame, std::type_index type) {
    auto it = std::find_if(loadedFrames.begin(), loadedFrames.end(),
                           [&](const LoadedFrame& f) { return f.frame == &frame && f.type == type; });
    if (it != loadedFrames.end()) return it->asset;
    ResourceStore& store = GetGameObject()->scene.Engine().Resources();
    // Whatever the store returns is kept for this frame and type until the next Build, so a frame
    // that comes round again is not loaded again. A later load may move the list, so the returned
    // reference is for immediate use.
    loadedFrames.push_back({&frame, type, store.LoadAsset(type, frame.sprite)});
    return loadedFrames.back().asset;
}

void Animator::ApplyCurve(const AnimatedProperty& p, int index, float value, Vector3& euler, bool& turned) {
    Transform& t = *GetTransform();
    Vector3 pos;
    Vector3 scale;
    switch (p.kind) {
        case PropertyKind::PositionX:
            pos = t.LocalPosition();
            pos.x = value;
            t.SetLocalPosition(pos);
            return;
        case PropertyKind::PositionY:
            pos = t.LocalPosition();
            pos.y = value;
            t.SetLocalPosition(pos);
            return;
        case PropertyKind::PositionZ:
            pos = t.LocalPosition();
            pos.z = value;
            t.SetLocalPosition(pos);
            return;
        case PropertyKind::RotationX:
            // Only collected here; the caller writes all three axes at once after the last layer.
            euler.x = value;
            turned = true;
            return;
        case PropertyKind::RotationY:
            euler.y = value;
            turned = true;
            return;
        case PropertyKind::RotationZ:
            euler.z = value;
            turned = true;
            return;
        case PropertyKind::Scale:
            t.SetLocalScale({value, value, value});
            return;
        case PropertyKind::ScaleX:
            scale = t.LocalScale();
            scale.x = value;
            t.SetLocalScale(scale);
            return;
        case PropertyKind::ScaleY:
            scale = t.LocalScale();
            scale.y = value;
            t.SetLocalScale(scale);
            return;
        case PropertyKind::ScaleZ:
            scale = t.LocalScale();
            scale.z = value;
            t.SetLocalScale(scale);
            return;
        case PropertyKind::Alpha:
            alpha = value;
            // The attempt is marked even if it fails, so an object without a matching renderer is
            // not searched on every step. Enabling the animator or building again allows another
            // try.
            if (!alphaTargetTried) {
                alphaTarget.Bind(*GetGameObject(), "SpriteRenderer", "color", 3);
                alphaTargetTried = true;
            }
            alphaTarget.Write(value);
            return;
        case PropertyKind::Field:
            break;
    }
    // A field binding goes from Unresolved to Bound or Missing. Missing is final until the
    // animator is enabled or built again, so the search and its warning do not repeat. A bound
    // component that has gone is looked for again within this same call.
    Binding& b = bindings[index];
    if (b.state == BindState::Bound && !b.target.Bound())
        b.state = BindState::Unresolved;  // its component is gone
    if (b.state == BindState::Unresolved) {
        b.state = b.target.Bind(*GetGameObject(), p.componentType, p.field, p.part) ? BindState::Bound
                                                                                    : BindState::Missing;
        if (b.state == BindState::Missing) {
            WarnOnce("bind " + p.name,
                     "curve " + p.name + ": no component of the object has that float field");
        }
    }
    if (b.state == BindState::Bound) b.target.Write(value);
}

}  // namespace varn
