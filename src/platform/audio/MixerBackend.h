// The SDL2_mixer backend: each voice is a mixer channel playing our PCM from the offset asked for
// (a loop started part-way plays the clip turned round at that point, so it still loops whole).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace varn {

class MixerBackend : public AudioBackend {
public:
    // Opens the audio device at 44100 Hz stereo; throws with SDL's reason when it cannot.
    MixerBackend();
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    // The mixer, or the headless backend (with a warning) when there is no audio device.
    static std::unique_ptr<AudioBackend> CreateOrNull();

    Voice Play(std::shared_ptr<const AudioClip> clip, double offset, bool loop, float volume) override;
    void Stop(Voice voice) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void Advance(double seconds) override;  // frees the channels of voices that ran to their end

    bool IsSounding(Voice voice) const;  // on a channel, not paused

private:
    struct Playing {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        std::shared_ptr<const std::vector<int16_t>> pcm;  // what the chunk points into
        bool paused = false;
    };
    // A voice whose clip is still being synthesised: it starts, as far on as it would have got, when
    // the clip is ready, so no frame waits on a synthesis.
    struct Waiting {
        std::shared_ptr<const AudioClip> clip;
        double offset = 0;
        bool loop = false;
        float volume = 1;
        bool paused = false;
        double waited = 0;  // seconds of real time
    };
    static constexpr double kLongestWait = 2.0;  // then the clip is made here, as the frame waits

    bool Start(Voice voice, const std::shared_ptr<const AudioClip>& clip, double offset, bool loop,
               float volume);
    std::shared_ptr<const std::vector<int16_t>> Pcm(const std::shared_ptr<const AudioClip>& clip);
    int FreeChannel();
    void FreeEnded();
    void Release(Playing& playing);

    std::map<Voice, Playing> voices;
    std::map<Voice, Waiting> waiting;
    // Whole clips already in the device's format, by clip; dropped once the clip is gone.
    std::map<const AudioClip*,
             std::pair<std::weak_ptr<const AudioClip>, std::shared_ptr<const std::vector<int16_t>>>>
        converted;
    Voice next = 1;
    int channels = 0;
};

}  // namespace varn
