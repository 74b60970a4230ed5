// One filter of a synthesis chain: a one-pole or a biquad low, high or band pass whose cutoff may move.
#pragma once

#include "platform/audio/SoundRecipe.h"

namespace varn {

class AudioFilter {
public:
    AudioFilter(FilterType type, float q, int sampleRate);

    void SetCutoff(float hz);              // kept inside 10 Hz .. 0.45 of the sample rate
    void SetQ(float value) { q = value; }  // takes effect at the next SetCutoff
    float Process(float x);
    void Reset();

private:
    FilterType type;
    float q;
    float sampleRate;
    // Biquad coefficients (normalised by a0) and transposed direct form II state.
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
    float onePole = 1;  // one-pole smoothing factor
    float lowState = 0;
};

}  // namespace varn
