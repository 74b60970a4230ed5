// The game's scene, set up the same way for play, sim and replay: the engine's systems in their
// order, the asset loaders, then the scene file.
#pragma once

#include <filesystem>
#include <memory>

namespace varn {

class AudioBackend;
class EngineContext;
class Scene;

class GameWorld {
public:
    // Physics, animation, audio (on the given backend; null is the headless one), web requests and
    // UI events. Systems that draw or read devices are added by the caller before this. Sounds are
    // synthesised at load, but only when first needed on a backend that never hears them.
    static void AddSystems(Scene& scene, std::unique_ptr<AudioBackend> audio);
    // Builds the scene file's objects into scene. False, with an error naming the file, object and
    // field, when it cannot.
    static bool LoadScene(Scene& scene, const std::filesystem::path& file);
    // The packaged scene, assets/scenes/main.scene.json of the engine's assets.
    static std::filesystem::path MainSceneFile(const EngineContext& engine);
};

}  // namespace varn
