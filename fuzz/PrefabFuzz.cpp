/*
 * Writes the input once and reads it two ways: as a prefab through the store's resource path, and
 * as a scene from the file itself. Each reading has its own check and store, and what loads is run
 * for a few frames in a scene with physics, animation, audio and UI systems. A ContentError from
 * the scene load must name the file; other exceptions that get out of a reading end the run.
 */
#include "PrefabFuzz.h"

#include <exception>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioClipStore.h"
#include "platform/content/ContentError.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UIEventSystem.h"

namespace varn::fuzz {

namespace {

const char* const kInput = "Fuzz/Input";
const char* const kInputFile = "Input.prefab.json";

std::filesystem::path Resources() {
    // The static's initializer runs once, so the two fixture files are written on the first call
    // and serve all later inputs. They give the input a real prefab and controller to refer to, as
    // Fuzz/Part and Fuzz/Idle.
    static const std::filesystem::path root = [] {
        FuzzInput::WriteText(
            "resources/Fuzz/Part.prefab.json",
            R"({"root": {"name": "Part", "components": [{"component": "FuzzPart", "hits": 2}],)"
            R"( "children": [{"name": "Tip", "position": [0, 1, 0]}]}})");
        FuzzInput::WriteText("resources/Fuzz/Idle.anim.json",
                             R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "loop": true}]}]})");
        return FuzzInput::Folder() / "resources";
    }();
    return root;
}

void AddSystems(Scene& scene) {
    scene.AddSystem<PhysicsWorld>();
    scene.AddSystem<AnimationSystem>();
    scene.AddSystem<AudioBuses>();
    scene.AddSystem<UIEventSystem>(scene);
}

// A prefab that loads is instantiated twice, run, and one copy destroyed, as a pooled template is.
void LoadAsPrefab(ResourceStore& store, FuzzCheck& check) {
    GameObject* prefab = store.Load<GameObject>(kInput);
    // No prefab is an accepted outcome: the check has already heard any error the load logged.
    if (!prefab) return;
    check.Running();
    Scene live;
    AddSystems(live);
    GameObject* first = live.Instantiate(*prefab);
    live.Instantiate(*prefab, Vector3{1, 0, 2}, Quaternion::Euler(0, 90, 0));
    live.RunFrames(3);
    // One copy goes while the other stays, so the next frame shows whether the second depends on
    // the first.
    live.Destroy(first);
    live.RunFrames(1);
    live.Clear();
}

void LoadAsScene(ResourceStore& store, const std::filesystem::path& file, FuzzCheck& check) {
    Scene live;
    AddSystems(live);
    try {
        store.LoadScene(file, live);
    } catch (const ContentError& e) {
        check.Error(e.what());
        return;
    }
    check.Running();
    live.RunFrames(3);
    live.Clear();
}

}  // namespace

void PrefabFuzz::Run(const uint8_t* data, size_t size) {
    const std::filesystem::path file = FuzzInput::Write(
        std::filesystem::path("resources") / (std::string(kInput) + ResourceStore::PrefabExtension), data,
        size);
    // A store of its own for each reading: a store reads each path once and keeps it.
    try {
        // Declared before the store, the check is destroyed after it and still hears errors logged
        // while the store is torn down. The braces end this check before the next one takes over
        // the log.
        FuzzCheck check(kInputFile);
        ResourceStore store(Resources());
        AudioClipStore::AddLoaderTo(store);
        LoadAsPrefab(store, check);
    } catch (const std::exception& e) {
        FuzzCheck::Fail(std::string("an error escaped the prefab's load: ") + e.what());
    }
    try {
        FuzzCheck check(kInputFile);
        ResourceStore store(Resources());
        AudioClipStore::AddLoaderTo(store);
        LoadAsScene(store, file, check);
    } catch (const std::exception& e) {
        FuzzCheck::Fail(std::string("an error escaped the scene's load: ") + e.what());
    }
}

}  // namespace varn::fuzz
