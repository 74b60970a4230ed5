// Plays one clip on a bus: from the start or from a time, once or looping, with pause and volume.
// It keeps its own clock (the mixer reports no position), moved on by real frame time.
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace varn {

class AudioSource : public Component {
public:
    AudioSource() = default;
    // Copies the authored values; a copy starts silent.
    AudioSource(const AudioSource& o);

    std::shared_ptr<const AudioClip> clip;  // set it while stopped, or Play again after setting it
    AudioBus bus = AudioBus::Effects;
    bool playOnAwake = false;  // plays each time it is enabled (pooled effects sound this way)

    void Play() { PlayFrom(0.0); }
    void PlayFrom(double seconds);  // kept inside the clip
    void Stop();
    void Pause();    // only a playing source pauses
    void UnPause();  // only a paused source resumes
    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return playing && paused; }

    double Time() const { return time; }
    void SetTime(double seconds);  // moves a playing or paused source to that point of its clip
    float Volume() const { return volume; }
    void SetVolume(float value);  // 0..1, times the bus volume
    bool Loop() const { return loop; }
    void SetLoop(bool value);

    // Called by the buses: the frame's real seconds, and a change of bus volume.
    void Advance(double seconds);
    void ApplyVolume();

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& fields) override;

private:
    float EffectiveVolume() const;
    void StartVoice();
    void StopVoice();

    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    double time = 0;
    AudioBuses* buses = nullptr;  // set while enabled
    AudioBackend::Voice voice = 0;
};

}  // namespace varn
