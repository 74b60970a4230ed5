/*
 * Turns the fuzzer's bytes into a controller file, loads it through a fresh resource store and
 * plays whatever loads in a small scene. The FuzzCheck is made before the load so that it hears
 * the loader's errors, and is switched to running before Play(). A load must give a controller or
 * log an error; neither, or an exception that gets out, ends the run.
 */
#include "AnimControllerFuzz.h"

#include <exception>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "FuzzProbe.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

namespace varn::fuzz {

namespace {

// The store is asked for the path without its extension, which Run() adds when writing. kInputFile
// must stay the written file's name, as FuzzCheck looks for it in error messages.
const char* const kInput = "Fuzz/Input";
const char* const kInputFile = "Input.anim.json";

// Values follow a parameter's place in the whole list, not among its own type: a float in place 0
// gets -0.5 and in place 2 gets 1.5, while a bool is true in even places.
void SetParameters(Animator& animator, const AnimatorController& controller) {
    int turn = 0;
    for (const AnimatorParameter& p : controller.parameters) {
        switch (p.type) {
            case AnimatorParameterType::Float:
                animator.SetFloat(p.name, static_cast<float>(turn) - 0.5f);
                break;
            case AnimatorParameterType::Int:
                animator.SetInteger(p.name, turn);
                break;
            case AnimatorParameterType::Bool:
                animator.SetBool(p.name, turn % 2 == 0);
                break;
            case AnimatorParameterType::Trigger:
                animator.SetTrigger(p.name);
                break;
        }
        ++turn;
    }
}

void Play(const std::shared_ptr<const AnimatorController>& controller) {
    Scene scene;
    scene.AddSystem<AnimationSystem>();
    GameObject* object = scene.CreateObject("Rig");
    object->AddComponent<FuzzProbe>();
    object->AddComponent<SpriteRenderer>();
    Animator* animator = object->AddComponent<Animator>();
    animator->SetController(controller);
    // These frames run on the controller's own starting values, before SetParameters() changes
    // them.
    scene.RunFrames(30);
    SetParameters(*animator, *controller);
    scene.RunFrames(30);
    for (size_t layer = 0; layer < controller->layers.size(); ++layer) {
        for (const AnimatorState& state : controller->layers[layer].states) {
            animator->Play(state.name, static_cast<int>(layer), 0.5f);
            scene.RunFrames(10);
        }
    }
    // Switching the rig off for a frame and on again takes the animator through both changes in
    // mid-play.
    object->SetActive(false);
    scene.RunFrames(1);
    object->SetActive(true);
    scene.RunFrames(30, 0.3);
    scene.Clear();
}

}  // namespace

void AnimControllerFuzz::Run(const uint8_t* data, size_t size) {
    FuzzCheck check(kInputFile);
    FuzzInput::Write(std::string("resources/") + kInput + AnimatorController::Extension, data, size);
    try {
        // A new store for each input, so a controller kept from an earlier one is not handed back.
        ResourceStore store(FuzzInput::Folder() / "resources");
        const std::shared_ptr<const AnimatorController> controller = store.Load<AnimatorController>(kInput);
        if (!controller && check.LoggedErrors() == 0) FuzzCheck::Fail("no controller and no error");
        check.Running();
        if (controller) Play(controller);
    } catch (const std::exception& e) {
        FuzzCheck::Fail(std::string("an error escaped the controller: ") + e.what());
    }
}

}  // namespace varn::fuzz
