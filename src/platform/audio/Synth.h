// Turns a sound recipe into PCM: renders its layers and repetitions, runs its filters and room, and
// levels it. Deterministic: the recipe's seed fixes every random draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace varn {

class Synth {
public:
    // The whole recipe as a clip named `name`; a loop's tails ring on into its start.
    static AudioClip Render(const SoundRecipe& recipe, const std::string& name);
    // The frames Render makes of the recipe, worked out without rendering.
    static int64_t Frames(const SoundRecipe& recipe);

    // One note of an instrument, as interleaved stereo: the recipe played `pitchRatio` times higher,
    // every layer's gate open `hold` seconds (< 0: the recipe's own lengths), without levelling.
    static std::vector<float> RenderNote(const SoundRecipe& recipe, float pitchRatio, float hold,
                                         uint32_t seedOffset);

    // Adds one layer, starting at `startFrame` of an interleaved stereo buffer (what falls past the end is
    // dropped).
    static void RenderLayer(const SoundLayer& layer, float pitchRatio, float hold, float gain, uint32_t seed,
                            int64_t startFrame, std::vector<float>& stereo);
};

}  // namespace varn
