/*
 * Keeps the scene's enabled sources and drives them by real time. Sources register themselves into
 * one list for volume and pause changes, and enter a second, shorter list when they start or
 * resume. EndFrame advances the sources in that shorter list, drops those no longer playing, then
 * advances the backend by the same seconds.
 */
#include "platform/audio/AudioBuses.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Scene.h"

namespace varn {

AudioBuses::AudioBuses(std::unique_ptr<AudioBackend> backend_) : backend(std::move(backend_)) {
    // Puts a silent backend in place of null, so Backend() can dereference without a test.
    if (!backend) backend = std::make_unique<NullAudioBackend>();
}

AudioBuses& AudioBuses::Of(Scene& scene) {
    if (AudioBuses* buses = scene.GetSystem<AudioBuses>()) return *buses;
    return scene.AddSystem<AudioBuses>();
}

void AudioBuses::SetVolume(AudioBus bus, float volume) {
    // Clamped before storing: 1.5 is kept as 1 and -0.2 as 0.
    volumes[Index(bus)] = std::clamp(volume, 0.0f, 1.0f);
    for (AudioSource* source : sources) {
        if (source->bus == bus) source->ApplyVolume();
    }
}

void AudioBuses::PauseAll() {
    for (AudioSource* source : sources) source->Pause();
}

void AudioBuses::ResumeAll() {
    for (AudioSource* source : sources) source->UnPause();
}

void AudioBuses::Register(AudioSource* source) {
    // A repeated call adds nothing, so a source is never paused or given its volume twice in one
    // pass.
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

void AudioBuses::Unregister(AudioSource* source) {
    // Both lists hold bare pointers, so a source has to leave them before it is destroyed.
    std::erase(sources, source);
    std::erase(sounding, source);
}

void AudioBuses::Sounding(AudioSource* source) {
    if (std::find(sounding.begin(), sounding.end(), source) == sounding.end()) sounding.push_back(source);
}

void AudioBuses::EndFrame(Scene& scene) {
    const double seconds = scene.time.unscaledDeltaTime;
    // Most sources stand silent: only those that sound are moved on. A copy, as a source that runs
    // to its end stops.
    advancing = sounding;
    for (AudioSource* source : advancing) {
        // Asked again here because a source may have paused or stopped since it was listed, even
        // through an earlier source's Advance.
        if (source->IsPlaying()) source->Advance(seconds);
    }
    std::erase_if(sounding, [](const AudioSource* source) { return !source->IsPlaying(); });
    backend->Advance(seconds);
}

}  // namespace varn
