// The scene's sound output: the music and effects buses with their own volumes, the backend every
// source plays through, and the clock that moves every source on by each frame's real time.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/SceneSystem.h"

namespace varn {

class AudioSource;
class Scene;

enum class AudioBus { Music, Effects };

class AudioBuses : public SceneSystem {
public:
    explicit AudioBuses(std::unique_ptr<AudioBackend> backend = nullptr);  // null: the headless backend

    // The scene's buses; a scene without them gets headless ones. Add them when the scene is built:
    // adding a system while the scene runs its systems is not safe.
    static AudioBuses& Of(Scene& scene);

    float Volume(AudioBus bus) const { return volumes[Index(bus)]; }
    // 0..1; takes effect at once on every source of the bus.
    void SetVolume(AudioBus bus, float volume);

    // Pauses or resumes every enabled source of the scene.
    void PauseAll();
    void ResumeAll();

    AudioBackend& Backend() { return *backend; }
    const std::vector<AudioSource*>& Sources() const { return sources; }

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    // A registered source that has started or resumed: the frame's clock moves it on while it plays.
    void Sounding(AudioSource* source);
    void EndFrame(Scene& scene) override;

private:
    static size_t Index(AudioBus bus) { return bus == AudioBus::Music ? 0 : 1; }

    std::unique_ptr<AudioBackend> backend;
    std::array<float, 2> volumes{1.0f, 1.0f};
    std::vector<AudioSource*> sources;    // enabled sources, in the order they were enabled
    std::vector<AudioSource*> sounding;   // those that started or resumed, until they stop or pause
    std::vector<AudioSource*> advancing;  // this frame's copy of sounding (its storage, kept)
};

}  // namespace varn
