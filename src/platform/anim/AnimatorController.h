// An animation controller asset (assets/resources/Anim/*.anim.json): parameters, and layers of
// states with their clips (length, loop, speed, events, sprite frames, curves) joined by
// transitions. Shared, read-only; each Animator keeps its own playback and parameter values.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/MethodCall.h"

namespace varn {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// greater/less: float or int; equals/notEquals: int; true/false: bool; trigger: a set trigger.
enum class ConditionMode { Greater, Less, Equals, NotEquals, True, False, Trigger };

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::Trigger;
    float threshold = 0;
};

struct AnimatorTransition {
    int to = 0;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;                // normalised time of the source state (1 = the end of its first cycle)
    float offset = 0;                  // normalised time the target starts at
    bool canTransitionToSelf = false;  // any-state transitions only
};

// A method called by name on the components of the animator's object.
struct AnimationEvent {
    float time = 0;  // seconds of the clip, 0..length
    std::string function;
    MethodArgument argument;
};

struct SpriteFrame {
    float time = 0;      // seconds of the clip the frame starts at
    std::string sprite;  // resource path
};

// What a curve drives: the object's local transform, the animator's alpha, or a described float
// field of a component on the same object ("SpriteRenderer.color.a").
enum class PropertyKind {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    Scale,
    ScaleX,
    ScaleY,
    ScaleZ,
    Alpha,
    Field
};

struct AnimatedProperty {
    std::string name;  // as written in the file
    PropertyKind kind = PropertyKind::Field;
    std::string componentType;  // Field: the registered component type
    std::string field;          // Field: the field's name
    int part = -1;              // Field: 0..3 for x/y/z/w or r/g/b/a; -1 for a plain float
};

struct PropertyCurve {
    int property = 0;  // index into the controller's properties
    AnimationCurve curve;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of one cycle at speed 1
    bool loop = false;
    float speed = 1;
    int speedParameter = -1;             // a float parameter multiplying speed, or -1
    std::vector<AnimationEvent> events;  // in time order
    std::vector<SpriteFrame> frames;     // in time order
    std::string spriteTarget = "SpriteRenderer.sprite";
    std::vector<PropertyCurve> curves;
    std::vector<AnimatorTransition> transitions;  // in file order
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> anyStateTransitions;  // checked before the state's own
};

class AnimatorController {
public:
    static constexpr const char* Extension = ".anim.json";
    static constexpr const char* AnyState = "AnyState";

    std::string source;  // the file it came from, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<AnimatedProperty> properties;

    int FindParameter(std::string_view name) const;         // -1 when absent
    int FindState(int layer, std::string_view name) const;  // -1 when absent
    // The first layer that has a state by that name, or -1.
    int FindLayerOf(std::string_view stateName) const;

    // Throws ContentError naming the file, the state and the field.
    static std::shared_ptr<const AnimatorController> FromFile(const std::filesystem::path& file);
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& document,
                                                              const std::string& source);
};

}  // namespace varn
