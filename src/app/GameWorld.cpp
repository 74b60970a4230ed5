/*
 * Prepares a scene for the game: AddSystems installs the shared systems and the clip loader, and
 * LoadScene then fills the scene from a file. The loader goes onto the engine's resource store,
 * the same one that LoadScene reads through, so AddSystems has to run first.
 */
#include "app/GameWorld.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioClipStore.h"
#include "platform/audio/ClipPrerenderer.h"
#include "platform/content/ContentError.h"
#include "platform/content/DataFolders.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/net/WebClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UIEventSystem.h"

namespace varn {

namespace {
// A layers file that cannot be loaded is logged and does not stop the run.
Layers LoadLayers(const DataFolders& folders) {
    const std::filesystem::path file = folders.SettingsFolder() / "layers.json";
    std::string error;
    if (std::optional<Layers> layers = Layers::Load(file.string(), error)) return *layers;
    Log::Error(error + "; every layer meets every other");
    return Layers();
}
}  // namespace

void GameWorld::AddSystems(Scene& scene, std::unique_ptr<AudioBackend> audio) {
    // Sounds that may be heard are synthesised on worker threads from the moment they are loaded,
    // so neither the first frame nor a fight waits on them; headless runs never make them.
    const bool heard = audio && audio->HearsSamples();
    scene.AddSystem<PhysicsWorld>(LoadLayers(scene.Engine().Folders()));
    scene.AddSystem<AnimationSystem>();
    // Moves the backend away, so heard had to be worked out above.
    scene.AddSystem<AudioBuses>(std::move(audio));
    scene.AddSystem<WebClient>(scene.Engine());
    // The caller may have added one already, and a second must not join it.
    if (!scene.GetSystem<UIEventSystem>()) scene.AddSystem<UIEventSystem>(scene);
    // Stays empty when the samples are not heard, so the loader then has no callback to hand clips
    // to.
    std::function<void(std::shared_ptr<const AudioClip>)> loaded;
    if (heard) loaded = scene.AddSystem<ClipPrerenderer>().Adder();
    AudioClipStore::AddLoaderTo(scene.Engine().Resources(), AudioClipStore::Render::WhenNeeded,
                                std::move(loaded));
}

bool GameWorld::LoadScene(Scene& scene, const std::filesystem::path& file) {
    try {
        scene.Engine().Resources().LoadScene(file, scene);
        return true;
    } catch (const ContentError& e) {
        // Only ContentError becomes false; other exceptions pass on to the caller.
        Log::Error(e.what());
        return false;
    }
}

std::filesystem::path GameWorld::MainSceneFile(const EngineContext& engine) {
    return engine.Folders().Scenes() / "main.scene.json";
}

}  // namespace varn
