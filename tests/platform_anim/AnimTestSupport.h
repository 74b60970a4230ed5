// Shared pieces of the animation tests: a probe component that animation events call, controllers
// from JSON text, and a capture of log lines.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "support/LogCapture.h"

namespace varn::test {

// Records every animation event that reaches it, as "Name" or "Name:argument".
class AnimProbe : public Component {
public:
    std::vector<std::string> calls;
    // Runs parallel to calls: Record() adds to both, so times[i] belongs to calls[i].
    std::vector<double> times;  // game time of each call
    // Optional list owned by the test. Several probes can write to it, which shows the order of
    // calls across objects; entries carry the object's name, as in "Hero.Hit".
    std::vector<std::string>* shared = nullptr;
    float value = 0;
    Vector3 offset;
    Color tint = Color::White();

    void Describe(Fields& f) override {
        f.Field("value", value);
        f.Field("offset", offset);
        f.Field("tint", tint);
        f.Method("Hit", [this] { Record("Hit"); });
        f.Method("Step", [this] { Record("Step"); });
        f.Method("TakeInt", [this](int v) { Record("TakeInt:" + std::to_string(v)); });
        // std::to_string writes six decimals, so an argument of 2.5 is recorded as
        // "TakeFloat:2.500000".
        f.Method("TakeFloat", [this](float v) { Record("TakeFloat:" + std::to_string(v)); });
        f.Method("TakeBool", [this](bool v) { Record(v ? "TakeBool:true" : "TakeBool:false"); });
        f.Method("TakeString", [this](const std::string& v) { Record("TakeString:" + v); });
        // Records before it throws, so the call is counted although it fails.
        f.Method("Boom", [this] {
            Record("Boom");
            throw std::runtime_error("the probe blew up");
        });
    }
    // Compares the whole entry, argument included: "TakeInt" does not match "TakeInt:3".
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

private:
    void Record(const std::string& call) {
        calls.push_back(call);
        times.push_back(GetTime().time);
        if (shared) shared->push_back(GetGameObject()->name + "." + call);
    }
};

// The source is the name that error messages begin with; no file is read. Text that is not JSON
// throws in parse, before the controller is looked at.
inline std::shared_ptr<const AnimatorController> Controller(const std::string& text,
                                                            const std::string& source = "test.anim.json") {
    return AnimatorController::FromJson(nlohmann::json::parse(text), source);
}

// One object with a probe and an animator playing the controller.
struct Rig {
    Scene scene;
    GameObject* object = nullptr;
    AnimProbe* probe = nullptr;
    Animator* animator = nullptr;

    // Setting the controller enters its first state at once, so State() can be asked before a
    // frame has run.
    explicit Rig(const std::string& controllerText, const std::string& name = "Hero") {
        object = scene.CreateObject(name);
        probe = object->AddComponent<AnimProbe>();
        animator = object->AddComponent<Animator>();
        animator->SetController(Controller(controllerText));
    }
    // With the default step, ten frames make one second of game time.
    void Frames(int n, double dt = 0.1) { scene.RunFrames(n, dt); }
    std::string State(int layer = 0) const { return animator->GetCurrentStateInfo(layer).name; }
    // Goes on past 1 after a clip that does not loop has ended.
    float Normalized(int layer = 0) const { return animator->GetCurrentStateInfo(layer).normalizedTime; }
};

}  // namespace varn::test
