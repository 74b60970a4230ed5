/*
 * Builds an AnimatorController from a parsed JSON document and refuses whatever it does not
 * recognise, throwing ContentError with the place in the file. Read takes parameters before
 * layers, and a layer takes its states before its transitions, because later parts name earlier
 * ones and those names are stored as indices. The controller being built is a member that the
 * state, condition and property code looks things up in, so that order must be kept. Small typed
 * helpers join fetching a value with checking it, and they report through Fail, which does not
 * return.
 */
#include "platform/anim/AnimatorControllerReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentError.h"

namespace varn {

using json = nlohmann::json;

namespace {

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Stream formatting keeps messages short: 1.5 prints as 1.5, where std::to_string would give
// 1.500000.
std::string Seconds(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string Indexed(const char* key, size_t i) {
    return std::string(key) + "[" + std::to_string(i) + "]";
}

const std::map<std::string, PropertyKind>& BuiltInProperties() {
    static const std::map<std::string, PropertyKind> names = {
        {"position.x", PropertyKind::PositionX}, {"position.y", PropertyKind::PositionY},
        {"position.z", PropertyKind::PositionZ}, {"rotation.x", PropertyKind::RotationX},
        {"rotation.y", PropertyKind::RotationY}, {"rotation.z", PropertyKind::RotationZ},
        {"scale", PropertyKind::Scale},          {"scale.x", PropertyKind::ScaleX},
        {"scale.y", PropertyKind::ScaleY},       {"scale.z", PropertyKind::ScaleZ},
        {"alpha", PropertyKind::Alpha}};
    return names;
}

int PartIndex(const std::string& part) {
    static const char* const names[] = {"x", "y", "z", "w", "r", "g", "b", "a"};
    for (int i = 0; i < 8; ++i) {
        // The two spellings share one numbering: "g" is at index 5 and 5 % 4 gives 1, the same as
        // "y". Anything but these single letters ends at -1.
        if (part == names[i]) return i % 4;
    }
    return -1;
}

// These are the spellings used in the file. ReadCondition finds a mode by comparing its text with
// these names, so a new mode needs a case here and an entry in that method's list.
const char* ModeName(ConditionMode m) {
    switch (m) {
        case ConditionMode::Greater:
            return "greater";
        case ConditionMode::Less:
            return "less";
        case ConditionMode::Equals:
            return "equals";
        case ConditionMode::NotEquals:
            return "notEquals";
        case ConditionMode::True:
            return "true";
        case ConditionMode::False:
            return "false";
        case ConditionMode::Trigger:
            return "trigger";
    }
    return "?";
}

// Says which modes make sense for a parameter type. An int takes the four comparing modes while a
// float takes just the two orderings, so equals on a float parameter is refused at load.
bool ModeFits(ConditionMode m, AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return m == ConditionMode::Greater || m == ConditionMode::Less;
        case AnimatorParameterType::Int:
            return m == ConditionMode::Greater || m == ConditionMode::Less || m == ConditionMode::Equals ||
                   m == ConditionMode::NotEquals;
        case AnimatorParameterType::Bool:
            return m == ConditionMode::True || m == ConditionMode::False;
        case AnimatorParameterType::Trigger:
            return m == ConditionMode::Trigger;
    }
    return false;
}

}  // namespace

// Joins the parts that are not empty, for example: run.anim.json: state "Run" (layer "Base"):
// speed: expected 0 or more. An empty where means the document's root and an empty field means the
// value as a whole. Callers rely on the throw and carry on as if their check had passed.
void AnimatorControllerReader::Fail(const std::string& where, const std::string& field,
                                    const std::string& message) const {
    std::string text = source + ": ";
    if (!where.empty()) text += where + ": ";
    if (!field.empty()) text += field + ": ";
    throw ContentError(text + message);
}

// Catches misspelt optional keys, which would otherwise quietly leave the default in place.
// items() also walks arrays, with the indices as keys, so callers make sure that j is an object
// first.
void AnimatorControllerReader::CheckKeys(const json& j, std::initializer_list<const char*> allowed,
                                         const std::string& where) const {
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        const bool known =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
        if (!known) Fail(where, key, "unknown key");
    }
}

// Hands back the same reference it was given, so the check can sit inside an initialisation, as in
// ReadEvents and ReadCurves.
const json& AnimatorControllerReader::Object(const json& j, const std::string& where) const {
    if (!j.is_object()) Fail(where, "", "expected an object");
    return j;
}

// Null means the key is absent, which is not the same as an empty list; callers that need at least
// one entry test for both. The pointer leads into the document and is valid only as long as that
// is.
const json* AnimatorControllerReader::List(const json& j, const char* key, const std::string& where) const {
    // This test has to come first: operator[] on a const json object must not be given a missing
    // key.
    if (!j.contains(key)) return nullptr;
    if (!j[key].is_array()) Fail(where, key, "expected a list");
    return &j[key];
}

std::string AnimatorControllerReader::String(const json& j, const char* key, const std::string& where) const {
    // The order of the tests matters. Asking for a std::string before is_string has passed would
    // throw the JSON library's own type error, without the place in the file.
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
        Fail(where, key, "expected a non-empty string");
    }
    return j[key].get<std::string>();
}

// The fallback stands in for an absent key only. A key that is present with the wrong type, null
// included, is an error.
float AnimatorControllerReader::Number(const json& j, const char* key, float fallback,
                                       const std::string& where) const {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) Fail(where, key, "expected a number");
    const float v = j[key].get<float>();
    // A value such as 1e39 fits a double but not a float, where it becomes infinite. Stopping it
    // here also keeps NaN from the range checks in the callers, since a comparison like v < 0 is
    // false for NaN and would let it through.
    if (!std::isfinite(v)) Fail(where, key, "expected a finite number");
    return v;
}

bool AnimatorControllerReader::Bool(const json& j, const char* key, bool fallback,
                                    const std::string& where) const {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) Fail(where, key, "expected true or false");
    return j[key].get<bool>();
}

std::shared_ptr<AnimatorController> AnimatorControllerReader::Read(const json& document) {
    // A new object for this call, so a controller returned by an earlier Read is not changed.
    controller = std::make_shared<AnimatorController>();
    controller->source = source;
    Object(document, "");
    // generatedBy is let through but not read.
    CheckKeys(document, {"generatedBy", "parameters", "layers"}, "");
    if (const json* params = List(document, "parameters", "")) ReadParameters(*params);
    const json* layers = List(document, "layers", "");
    // Parameters may be left out, but a layer is required. The null test comes first because List
    // gives null for a missing key.
    if (!layers || layers->empty()) Fail("", "layers", "expected a list of at least one layer");
    for (size_t i = 0; i < layers->size(); ++i) {
        controller->layers.push_back(ReadLayer((*layers)[i], Indexed("layers", i)));
    }
    return controller;
}

void AnimatorControllerReader::ReadParameters(const json& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = Indexed("parameters", i);
        AnimatorParameter p = ReadParameter(list[i], where);
        // The new entry is compared with those already stored, so the message points at the later
        // of the two. FindParameter stops at the first match, so a second entry by that name could
        // not be reached.
        if (controller->FindParameter(p.name) >= 0)
            Fail(where, "name", "a second parameter " + Quoted(p.name));
        controller->parameters.push_back(std::move(p));
    }
}

AnimatorParameter AnimatorControllerReader::ReadParameter(const json& j, const std::string& where) const {
    Object(j, where);
    CheckKeys(j, {"name", "type", "default"}, where);
    AnimatorParameter p;
    p.name = String(j, "name", where);
    // The name is known from here on, so messages use it in place of the index.
    const std::string at = "parameter " + Quoted(p.name);
    const std::string type = String(j, "type", at);
    const json* def = j.contains("default") ? &j["default"] : nullptr;
    if (type == "float") {
        p.type = AnimatorParameterType::Float;
        // The type decides which default is filled in; the other default fields keep their zero or
        // false.
        p.defaultFloat = Number(j, "default", 0, at);
    } else if (type == "int") {
        p.type = AnimatorParameterType::Int;
        // Tests how the number is written, not its value: 3 is an integer to the JSON library, 3.0
        // is not and is refused.
        if (def && !def->is_number_integer()) Fail(at, "default", "expected an integer");
        p.defaultInt = def ? def->get<int>() : 0;
    } else if (type == "bool") {
        p.type = AnimatorParameterType::Bool;
        p.defaultBool = Bool(j, "default", false, at);
    } else if (type == "trigger") {
        p.type = AnimatorParameterType::Trigger;
        if (def) Fail(at, "default", "a trigger has no default (it starts unset)");
    } else {
        Fail(at, "type", "expected float, int, bool or trigger, got " + Quoted(type));
    }
    return p;
}

AnimatorLayer AnimatorControllerReader::ReadLayer(const json& j, const std::string& where) {
    Object(j, where);
    CheckKeys(j, {"name", "defaultState", "states", "transitions"}, where);
    AnimatorLayer layer;
    layer.name = String(j, "name", where);
    const std::string at = "layer " + Quoted(layer.name);
    const json* states = List(j, "states", at);
    if (!states || states->empty()) Fail(at, "states", "expected a list of at least one state");
    // Every state first: transitions name them.
    for (size_t i = 0; i < states->size(); ++i) {
        const json& sj = (*states)[i];
        // A cautious first look at the name, just to give messages a readable place. If it is
        // missing or not a string, the place falls back to the index, like states[2], and
        // ReadState then reports the bad name itself.
        const std::string name = sj.is_object() && sj.contains("name") && sj["name"].is_string()
                                     ? sj["name"].get<std::string>()
                                     : std::string();
        const std::string stateAt = name.empty()
                                        ? at + ": " + Indexed("states", i)
                                        : "state " + Quoted(name) + " (layer " + Quoted(layer.name) + ")";
        AnimatorState state = ReadState(sj, stateAt);
        // Transitions, defaultState and FindState go by name and take the first match, so a second
        // state of the same name would be out of their reach.
        for (const AnimatorState& other : layer.states) {
            if (other.name == state.name) Fail(stateAt, "name", "a second state by this name in the layer");
        }
        layer.states.push_back(std::move(state));
    }
    // Without the key the index stays 0, the first state in the file. The search runs after the
    // states are in, so the default may be one from further down the list.
    if (j.contains("defaultState")) {
        const std::string name = String(j, "defaultState", at);
        auto it = std::find_if(layer.states.begin(), layer.states.end(),
                               [&](const AnimatorState& s) { return s.name == name; });
        if (it == layer.states.end()) Fail(at, "defaultState", "no state " + Quoted(name));
        layer.defaultState = static_cast<int>(it - layer.states.begin());
    }
    if (const json* transitions = List(j, "transitions", at)) {
        for (size_t i = 0; i < transitions->size(); ++i) {
            ReadTransition((*transitions)[i], layer, Indexed("transitions", i));
        }
    }
    return layer;
}

// Fills one state from its JSON object. The length must be read and checked before events, frames
// and curves, because their times are tested against it. Transitions are not a key of the state;
// ReadTransition adds them once the layer's states exist.
AnimatorState AnimatorControllerReader::ReadState(const json& j, const std::string& where) {
    Object(j, where);
    CheckKeys(j,
              {"name", "length", "loop", "speed", "speedParameter", "events", "frames", "frameRate",
               "spriteTarget", "curves"},
              where);
    AnimatorState state;
    state.name = String(j, "name", where);
    // In a transition's "from" this name means the any-state source, so a state called that could
    // not be told apart from it.
    if (state.name == AnimatorController::AnyState)
        Fail(where, "name", "AnyState is reserved for transitions");
    state.length = Number(j, "length", 1, where);
    if (state.length <= 0) Fail(where, "length", "expected more than 0 seconds");
    state.loop = Bool(j, "loop", false, where);
    state.speed = Number(j, "speed", 1, where);
    if (state.speed < 0) Fail(where, "speed", "expected 0 or more");
    if (j.contains("speedParameter")) {
        const std::string name = String(j, "speedParameter", where);
        // The name becomes an index here and its type is checked at once, so a stored
        // speedParameter other than -1 refers to a float parameter.
        state.speedParameter = controller->FindParameter(name);
        if (state.speedParameter < 0) Fail(where, "speedParameter", "no parameter " + Quoted(name));
        if (controller->parameters[state.speedParameter].type != AnimatorParameterType::Float) {
            Fail(where, "speedParameter", "parameter " + Quoted(name) + " is not a float");
        }
    }
    if (const json* events = List(j, "events", where)) ReadEvents(*events, state, where);
    // Gets the whole state object rather than a list, since frames and frameRate have to be judged
    // together.
    ReadFrames(j, state, where);
    if (j.contains("spriteTarget")) state.spriteTarget = String(j, "spriteTarget", where);
    if (const json* curves = List(j, "curves", where)) ReadCurves(*curves, state, where);
    return state;
}

void AnimatorControllerReader::ReadEvents(const json& list, AnimatorState& state,
                                          const std::string& where) const {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + ": " + Indexed("events", i);
        const json& ej = Object(list[i], at);
        CheckKeys(ej, {"time", "function", "argument"}, at);
        AnimationEvent e;
        // Tested separately because Number would turn a missing time into 0 and place the event at
        // the start of the clip.
        if (!ej.contains("time")) Fail(at, "time", "missing");
        e.time = Number(ej, "time", 0, at);
        // Both ends are included: with a length of 1.5, events at 0 and at 1.5 are accepted and
        // one at 1.6 is refused.
        if (e.time < 0 || e.time > state.length) {
            Fail(at, "time", "expected a time from 0 to the state's length " + Seconds(state.length));
        }
        e.function = String(ej, "function", at);
        if (ej.contains("argument")) e.argument = ReadArgument(ej["argument"], at);
        state.events.push_back(std::move(e));
    }
    // Events may be written in any order. The stable sort keeps those with equal times in file
    // order, which a plain std::sort would not promise.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

MethodArgument AnimatorControllerReader::ReadArgument(const json& j, const std::string& where) const {
    if (j.is_boolean()) return j.get<bool>();
    // Must come before is_number, which is true for integers too: 3 becomes an int and 3.0 a
    // float. Lists, objects and null fall through to Fail, which ends the method without a return
    // value.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    Fail(where, "argument", "expected an integer, a number, true or false, or a string");
}

// Accepts two forms: a list of sprite paths spaced by frameRate, or a list of objects that carry
// their own times. A frameRate selects the first form for the whole list, so the two cannot be
// mixed.
void AnimatorControllerReader::ReadFrames(const json& j, AnimatorState& state,
                                          const std::string& where) const {
    const json* frames = List(j, "frames", where);
    if (!frames) {
        if (j.contains("frameRate")) Fail(where, "frameRate", "given without frames");
        return;
    }
    // A lone sprite path shows for the whole clip and needs no rate.
    const bool lone = frames->size() == 1 && (*frames)[0].is_string();
    const bool byRate = j.contains("frameRate") || lone;
    // The fallback of 1 lets a lone path pass the check below, and its time is 0 / 1 = 0 whatever
    // the rate. A frameRate that is given is still checked, so 0 fails even for a lone path.
    const float rate = Number(j, "frameRate", lone ? 1 : 0, where);
    if (byRate && rate <= 0) Fail(where, "frameRate", "expected more than 0 frames per second");
    for (size_t i = 0; i < frames->size(); ++i) {
        const std::string at = where + ": " + Indexed("frames", i);
        const json& fj = (*frames)[i];
        SpriteFrame frame;
        if (byRate) {
            if (!fj.is_string() || fj.get<std::string>().empty())
                Fail(at, "", "expected a sprite's resource path");
            // At 12 frames per second, frame 6 starts at 0.5 seconds. The length check below
            // therefore limits the list: at rate 10 and length 1, frame 10 starts at 1.0 and still
            // fits, while frame 11 is refused.
            frame.time = static_cast<float>(i) / rate;
            frame.sprite = fj.get<std::string>();
        } else {
            Object(fj, at);
            CheckKeys(fj, {"time", "sprite"}, at);
            frame.time = Number(fj, "time", 0, at);
            frame.sprite = String(fj, "sprite", at);
        }
        if (frame.time < 0 || frame.time > state.length) {
            Fail(at, "time", "expected a time from 0 to the state's length " + Seconds(state.length));
        }
        // Times must rise strictly, so two frames at the same time are refused too. Comparing with
        // the last stored frame is enough, as those before it have passed the same test. The first
        // frame may start later than 0.
        if (!state.frames.empty() && frame.time <= state.frames.back().time) {
            Fail(at, "time", "frames must be in time order");
        }
        state.frames.push_back(std::move(frame));
    }
}

void AnimatorControllerReader::ReadCurves(const json& list, AnimatorState& state, const std::string& where) {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + ": " + Indexed("curves", i);
        const json& cj = Object(list[i], at);
        CheckKeys(cj, {"property", "keys"}, at);
        PropertyCurve curve;
        curve.property = PropertyIndex(String(cj, "property", at), at);
        // PropertyIndex gives the same index for the same name, so comparing indices finds a
        // property listed twice. Other states may have their own curve for it.
        for (const PropertyCurve& other : state.curves) {
            if (other.property == curve.property) Fail(at, "property", "a second curve for it in this state");
        }
        const json* keys = List(cj, "keys", at);
        if (!keys || keys->empty()) Fail(at, "keys", "expected a list of at least one key");
        curve.curve = ReadKeys(*keys, state, at);
        state.curves.push_back(std::move(curve));
    }
}

AnimationCurve AnimatorControllerReader::ReadKeys(const json& list, const AnimatorState& state,
                                                  const std::string& where) const {
    AnimationCurve curve;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& kj = list[i];
        const std::string field = Indexed("keys", i);
        CurveKey key;
        // The short form: [0.5, 2] means the same key as an object with time 0.5 and value 2.
        if (kj.is_array() && kj.size() == 2 && kj[0].is_number() && kj[1].is_number()) {
            key = {kj[0].get<float>(), kj[1].get<float>()};
        } else if (kj.is_object() && kj.contains("time") && kj.contains("value")) {
            CheckKeys(kj, {"time", "value"}, where + ": " + field);
            // Both keys are known to be present, so the fallbacks of 0 are not used here; Number
            // serves for its type and range checks.
            key = {Number(kj, "time", 0, where + ": " + field), Number(kj, "value", 0, where + ": " + field)};
        } else {
            Fail(where, field, "expected [time, value] or {\"time\", \"value\"}");
        }
        if (key.time < 0 || key.time > state.length) {
            Fail(where, field, "expected a time from 0 to the state's length " + Seconds(state.length));
        }
        // Unlike sprite frames, keys may share a time: a key at 1 may follow another at 1, but one
        // at 0.9 may not.
        if (!curve.keys.empty() && key.time < curve.keys.back().time)
            Fail(where, field, "keys must be in time order");
        curve.keys.push_back(key);
    }
    return curve;
}

// Gives the index of a property in the controller's shared list, adding it on first use. States
// and layers that animate the same name get the same index, so the list holds one entry for each
// name as written.
int AnimatorControllerReader::PropertyIndex(const std::string& name, const std::string& where) {
    auto& props = controller->properties;
    for (size_t i = 0; i < props.size(); ++i) {
        if (props[i].name == name) return static_cast<int>(i);
    }
    AnimatedProperty p;
    p.name = name;
    const auto& builtIn = BuiltInProperties();
    if (auto it = builtIn.find(name); it != builtIn.end()) {
        p.kind = it->second;
    } else {
        // Type.field or Type.field.part
        const size_t dot = name.find('.');
        // Refuses names with no dot, with nothing before the first dot, or with nothing after it,
        // such as "Light", ".x" and "Light.".
        if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
            Fail(where, "property",
                 "expected position.x|y|z, rotation.x|y|z, scale[.x|y|z], alpha or Type.field, got " +
                     Quoted(name));
        }
        p.componentType = name.substr(0, dot);
        std::string rest = name.substr(dot + 1);
        // For "SpriteRenderer.color.a" the type is "SpriteRenderer" and rest is "color.a"; the
        // part "a" gives 3 and the field becomes "color". With no second dot, part stays -1. A
        // third dot ends up inside the part, which then matches no letter and fails.
        if (const size_t dot2 = rest.find('.'); dot2 != std::string::npos) {
            p.part = PartIndex(rest.substr(dot2 + 1));
            if (p.part < 0)
                Fail(where, "property",
                     Quoted(name) + ": the part after the field is x, y, z, w or r, g, b, a");
            rest = rest.substr(0, dot2);
        }
        p.field = rest;
        // The component type has to be registered before a controller that animates it is read.
        if (!ComponentRegistry::Has(p.componentType)) {
            Fail(where, "property", Quoted(name) + ": no component type " + Quoted(p.componentType));
        }
    }
    props.push_back(std::move(p));
    return static_cast<int>(props.size() - 1);
}

// Reads one transition and appends it to its source. The layer must already hold its states,
// because both ends are looked up by name and stored as positions in layer.states.
void AnimatorControllerReader::ReadTransition(const json& j, AnimatorLayer& layer,
                                              const std::string& where) const {
    const std::string inLayer = "layer " + Quoted(layer.name) + ": " + where;
    Object(j, inLayer);
    CheckKeys(j, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"},
              inLayer);
    const std::string from = String(j, "from", inLayer);
    const std::string to = String(j, "to", inLayer);
    const bool fromAny = from == AnimatorController::AnyState;
    // Once the source is known, messages lead with its state, which is easier to find in the file
    // than a bare index.
    const std::string at = fromAny
                               ? inLayer + " (from AnyState)"
                               : "state " + Quoted(from) + " (layer " + Quoted(layer.name) + "): " + where;
    auto findState = [&](const std::string& name, const char* field) {
        auto it = std::find_if(layer.states.begin(), layer.states.end(),
                               [&](const AnimatorState& s) { return s.name == name; });
        if (it == layer.states.end()) Fail(at, field, "no state " + Quoted(name) + " in the layer");
        return static_cast<int>(it - layer.states.begin());
    };
    // The -1 for AnyState does not reach layer.states, because the last branch tests fromAny
    // before it uses the index.
    const int fromIndex = fromAny ? -1 : findState(from, "from");
    AnimatorTransition t;
    t.to = findState(to, "to");
    if (const json* conditions = List(j, "conditions", at)) {
        for (size_t i = 0; i < conditions->size(); ++i) {
            t.conditions.push_back(ReadCondition((*conditions)[i], at + ": " + Indexed("conditions", i)));
        }
    }
    // Kept apart from the value because 0 is a valid exit time. Values above 1 are allowed as
    // well: 2.5 is halfway through the third cycle.
    t.hasExitTime = j.contains("exitTime");
    t.exitTime = Number(j, "exitTime", 0, at);
    if (t.hasExitTime && t.exitTime < 0) Fail(at, "exitTime", "expected 0 or more");
    if (t.hasExitTime && fromAny) Fail(at, "exitTime", "a transition from AnyState has no exit time");
    // The key may be present but must be 0, and nothing is stored for it.
    if (Number(j, "duration", 0, at) != 0) Fail(at, "duration", "only 0 (an immediate switch) is supported");
    t.offset = Number(j, "offset", 0, at);
    // A fraction of the target's length: 0.25 into a state of 2 seconds starts it at 0.5 seconds.
    if (t.offset < 0 || t.offset > 1) Fail(at, "offset", "expected a normalised time from 0 to 1");
    t.canTransitionToSelf = Bool(j, "canTransitionToSelf", false, at);
    if (t.canTransitionToSelf && !fromAny)
        Fail(at, "canTransitionToSelf", "only for transitions from AnyState");
    // With neither of them, nothing would say when the transition is to happen.
    if (!t.hasExitTime && t.conditions.empty())
        Fail(at, "conditions", "a transition needs conditions or an exit time");
    // Appending keeps file order within each list, both for the layer's any-state list and for the
    // source state's own.
    if (fromAny) {
        layer.anyStateTransitions.push_back(std::move(t));
    } else {
        layer.states[fromIndex].transitions.push_back(std::move(t));
    }
}

AnimatorCondition AnimatorControllerReader::ReadCondition(const json& j, const std::string& where) const {
    Object(j, where);
    CheckKeys(j, {"parameter", "mode", "value"}, where);
    AnimatorCondition c;
    const std::string name = String(j, "parameter", where);
    c.parameter = controller->FindParameter(name);
    if (c.parameter < 0) Fail(where, "parameter", "no parameter " + Quoted(name));
    const AnimatorParameterType type = controller->parameters[c.parameter].type;
    // The mode may be left out for a trigger, since only one mode fits that type.
    const std::string mode = j.contains("mode")                       ? String(j, "mode", where)
                             : type == AnimatorParameterType::Trigger ? "trigger"
                                                                      : "";
    static const ConditionMode modes[] = {
        ConditionMode::Greater, ConditionMode::Less,  ConditionMode::Equals, ConditionMode::NotEquals,
        ConditionMode::True,    ConditionMode::False, ConditionMode::Trigger};
    const ConditionMode* found = std::find_if(std::begin(modes), std::end(modes),
                                              [&](ConditionMode m) { return mode == ModeName(m); });
    if (found == std::end(modes)) {
        Fail(where, "mode",
             "expected greater, less, equals, notEquals, true, false or trigger, got " + Quoted(mode));
    }
    c.mode = *found;
    if (!ModeFits(c.mode, type))
        Fail(where, "mode", Quoted(mode) + " does not apply to parameter " + Quoted(name));
    const bool needsValue = c.mode == ConditionMode::Greater || c.mode == ConditionMode::Less ||
                            c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEquals;
    // A value is demanded for the four comparing modes and refused for the others, so a stray
    // value on a bool or trigger condition is reported instead of ignored.
    if (needsValue && !j.contains("value")) Fail(where, "value", "missing");
    if (!needsValue && j.contains("value")) Fail(where, "value", "not used with mode " + Quoted(mode));
    // An int parameter needs a threshold written as an integer, so 2 passes and 2.5 does not. The
    // test looks at the JSON value because threshold is a float for both types.
    if (needsValue && type == AnimatorParameterType::Int && !j["value"].is_number_integer()) {
        Fail(where, "value", "expected an integer");
    }
    c.threshold = Number(j, "value", 0, where);
    return c;
}

}  // namespace varn
