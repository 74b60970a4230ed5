/*
 * Keeps the playing state and clock of one sound and mirrors them onto a backend voice reached
 * through the scene's buses. Enabling the source sets buses, without which it refuses to play;
 * PlayFrom and SetTime replace the voice, while Advance moves the clock and stops the source at
 * the clip's end. The clock does not depend on the voice: if the backend returns 0, the source
 * still counts as playing.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<AudioSource>("AudioSource");
constexpr EnumName kBusNames[] = {{"music", static_cast<int>(AudioBus::Music)},
                                  {"effects", static_cast<int>(AudioBus::Effects)}};
}  // namespace

// Voice, buses and clock keep their defaults, so a copy never controls the original's voice.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), bus(o.bus), playOnAwake(o.playOnAwake), volume(o.volume), loop(o.loop) {}

void AudioSource::PlayFrom(double seconds) {
    StopVoice();
    if (!clip) return;
    if (!buses) {
        Log::Warning("an audio source on an inactive object cannot play: " + DebugName());
        return;
    }
    playing = true;
    paused = false;
    time = std::clamp(seconds, 0.0, clip->Length());
    StartVoice();
    buses->Sounding(this);
}

void AudioSource::Stop() {
    StopVoice();
    playing = false;
    paused = false;
    time = 0;
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    paused = true;
    if (buses && voice) buses->Backend().Pause(voice);
}

void AudioSource::UnPause() {
    if (!IsPaused()) return;
    paused = false;
    if (buses && voice) buses->Backend().Resume(voice);
    if (buses) buses->Sounding(this);
}

void AudioSource::SetTime(double seconds) {
    if (!clip) return;
    time = std::clamp(seconds, 0.0, clip->Length());
    if (!playing) return;
    StopVoice();
    StartVoice();
    // The new voice starts unpaused, so a paused source has to pause it again.
    if (paused && buses && voice) buses->Backend().Pause(voice);
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetLoop(bool value) {
    if (loop == value) return;
    loop = value;
    if (playing) SetTime(time);  // the mixer is told afresh how the sound ends
}

void AudioSource::Advance(double seconds) {
    if (!IsPlaying() || !clip) return;
    time += seconds;
    const double length = clip->Length();
    if (time < length) return;
    // With a length of 2 s, 1.9 + 0.3 gives 2.2 and wraps to 0.2. An empty clip stops even when
    // looping, as fmod by zero gives no usable time.
    if (loop && length > 0) {
        time = std::fmod(time, length);
    } else {
        Stop();  // ran to its end
    }
}

void AudioSource::ApplyVolume() {
    if (buses && voice) buses->Backend().SetVolume(voice, EffectiveVolume());
}

void AudioSource::OnEnable() {
    buses = &AudioBuses::Of(GetScene());
    buses->Register(this);
    // PlayFrom needs buses, so this comes after it is set.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Stopped while buses is still set; otherwise the backend voice would sound on with its handle
    // lost.
    Stop();
    if (buses) buses->Unregister(this);
    buses = nullptr;
}

void AudioSource::Describe(Fields& fields) {
    fields.Field("clip", clip);
    fields.Field("volume", volume);
    fields.Field("loop", loop);
    fields.Field("playOnAwake", playOnAwake);
    fields.Field("bus", bus, kBusNames);
    fields.Method("Play", [this] { Play(); });
    fields.Method("Stop", [this] { Stop(); });
    fields.Method("Pause", [this] { Pause(); });
    fields.Method("UnPause", [this] { UnPause(); });
}

float AudioSource::EffectiveVolume() const {
    return buses ? volume * buses->Volume(bus) : volume;
}

void AudioSource::StartVoice() {
    if (!buses || !clip) return;
    voice = buses->Backend().Play(clip, time, loop, EffectiveVolume());
}

void AudioSource::StopVoice() {
    if (buses && voice) buses->Backend().Stop(voice);
    voice = 0;
}

}  // namespace varn
