// A small stereo room (parallel damped combs into all-passes) that puts sounds in a space.
#pragma once

#include <array>
#include <cstddef>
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
    static constexpr size_t kCombCount = 8;
    static constexpr size_t kPassCount = 4;
    // One side's delay lines: damped combs in parallel, then all-passes in a row.
    struct Side {
        std::array<std::vector<float>, kCombCount> combs;
        std::array<size_t, kCombCount> combAt{};
        std::array<float, kCombCount> stores{};
        std::array<std::vector<float>, kPassCount> passes;
        std::array<size_t, kPassCount> passAt{};
    };
    // Runs `count` samples of `input` through a side's lines into `output`, a stretch at a time in
    // which no line wraps, so the lines' state stays in registers.
    void Run(const float* input, float* output, size_t count, Side& side) const;

    ReverbSettings settings;
    float feedback;
    float damp;
    Side left, right;
};

}  // namespace varn
