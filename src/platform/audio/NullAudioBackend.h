// The headless backend: plays nothing, but keeps every voice's state and time as a mixer would,
// so tests and the simulation can see what would sound.
#pragma once

#include <map>

#include "platform/audio/AudioBackend.h"

namespace varn {

class NullAudioBackend : public AudioBackend {
public:
    struct VoiceState {
        std::shared_ptr<const AudioClip> clip;
        double time = 0;
        bool loop = false;
        bool paused = false;
        float volume = 1;
    };

    Voice Play(std::shared_ptr<const AudioClip> clip, double offset, bool loop, float volume) override;
    void Stop(Voice voice) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void Advance(double seconds) override;
    bool HearsSamples() const override { return false; }

    // The voice, or null once it stopped or ran to its end.
    const VoiceState* Find(Voice voice) const;
    size_t Sounding() const;  // voices playing, not paused
    size_t Count() const { return voices.size(); }

private:
    std::map<Voice, VoiceState> voices;
    Voice next = 1;
};

}  // namespace varn
