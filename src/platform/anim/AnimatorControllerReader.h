// Reads an animation controller document into an AnimatorController, checking every key; a
// broken document throws ContentError naming the file, the layer or state, and the field.
#pragma once

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/anim/AnimatorController.h"

namespace varn {

// Fixes its source label at construction and keeps the controller as a member, so the reading
// steps share it without passing it along. The steps and helpers marked const cannot replace that
// pointer. Most steps also take a where string, the place that Fail puts into its message.
class AnimatorControllerReader {
public:
    explicit AnimatorControllerReader(std::string source) : source(std::move(source)) {}

    std::shared_ptr<AnimatorController> Read(const nlohmann::json& document);

private:
    // Takes neither a place nor a target, so what it reads can only land in the reader's own
    // members.
    void ReadParameters(const nlohmann::json& list);
    AnimatorParameter ReadParameter(const nlohmann::json& j, const std::string& where) const;
    AnimatorLayer ReadLayer(const nlohmann::json& j, const std::string& where);
    AnimatorState ReadState(const nlohmann::json& j, const std::string& where);
    void ReadEvents(const nlohmann::json& list, AnimatorState& state, const std::string& where) const;
    void ReadFrames(const nlohmann::json& j, AnimatorState& state, const std::string& where) const;
    // Not const, unlike ReadEvents and ReadFrames: PropertyIndex is not const either, and a const
    // method could not call it.
    void ReadCurves(const nlohmann::json& list, AnimatorState& state, const std::string& where);
    AnimationCurve ReadKeys(const nlohmann::json& list, const AnimatorState& state,
                            const std::string& where) const;
    void ReadTransition(const nlohmann::json& j, AnimatorLayer& layer, const std::string& where) const;
    AnimatorCondition ReadCondition(const nlohmann::json& j, const std::string& where) const;
    MethodArgument ReadArgument(const nlohmann::json& j, const std::string& where) const;
    int PropertyIndex(const std::string& name, const std::string& where);

    // "field: message" after the place, after the file.
    [[noreturn]] void Fail(const std::string& where, const std::string& field,
                           const std::string& message) const;
    void CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed,
                   const std::string& where) const;
    const nlohmann::json& Object(const nlohmann::json& j, const std::string& where) const;
    // Gives a pointer, which leaves room for null, where Object gives a reference and must have a
    // value to refer to.
    const nlohmann::json* List(const nlohmann::json& j, const char* key, const std::string& where) const;
    // Takes no fallback, unlike Number and Bool, so the caller has no default to hand in for this
    // key.
    std::string String(const nlohmann::json& j, const char* key, const std::string& where) const;
    float Number(const nlohmann::json& j, const char* key, float fallback, const std::string& where) const;
    bool Bool(const nlohmann::json& j, const char* key, bool fallback, const std::string& where) const;

    std::string source;
    std::shared_ptr<AnimatorController> controller;
};

}  // namespace varn
