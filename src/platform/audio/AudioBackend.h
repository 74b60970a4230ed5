// Where sources' sound goes: the mixer in play mode, nothing headless. Sources keep their own
// state and clock; a backend is only told what to start, stop, pause and how loud.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"

namespace varn {

class AudioBackend {
public:
    using Voice = int;  // 0: no voice
    virtual ~AudioBackend() = default;

    // Starts `clip` `offset` seconds in; a loop runs on from its end into its start.
    virtual Voice Play(std::shared_ptr<const AudioClip> clip, double offset, bool loop, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // Called once a frame with the real seconds that passed.
    virtual void Advance(double) {}
    // Whether it reads clips' samples; one that does not lets them be left unsynthesised.
    virtual bool HearsSamples() const { return true; }
};

}  // namespace varn
