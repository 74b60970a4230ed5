// A small stereo room (parallel damped combs into all-passes) that puts sounds in a space.
#pragma once

#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace varn {

class Reverb {
public:
    Reverb(const ReverbSettings& settings, int sampleRate);

    // Adds the room to an interleaved stereo buffer in place. With `wrap`, the buffer is a loop:
    // the room is run over it twice so its tail at the end rings on into the start.
    // Without `keepDry`, only the room's sound is left (for a send bus).
    void Process(std::vector<float>& stereo, bool wrap, bool keepDry = true);
    // Seconds the room keeps ringing after the sound stops.
    static float TailSeconds(const ReverbSettings& settings);

private:
    struct Comb {
        std::vector<float> buffer;
        size_t index = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> buffer;
        size_t index = 0;
    };
    float Run(float input, std::vector<Comb>& combs, std::vector<AllPass>& passes);

    ReverbSettings settings;
    float feedback;
    float damp;
    std::vector<Comb> combsLeft, combsRight;
    std::vector<AllPass> passesLeft, passesRight;
};

}  // namespace varn
