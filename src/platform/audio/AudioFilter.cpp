/*
 * Turns a cutoff and Q into filter coefficients and runs samples through them one at a time.
 * SetCutoff computes either the one-pole factor or the biquad set, and Process reads whichever the
 * type uses. The state survives a cutoff change, so a sweep carries on without restarting the
 * filter.
 */
#include "platform/audio/AudioFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace varn {

AudioFilter::AudioFilter(FilterType type_, float q_, int sampleRate_)
    : type(type_), q(q_), sampleRate(static_cast<float>(sampleRate_)) {}

void AudioFilter::SetCutoff(float hz) {
    // At 44100 Hz the top is 19845 Hz, short of half the sample rate, where alpha would fall to
    // zero.
    const float cutoff = std::clamp(hz, 10.0f, 0.45f * sampleRate);
    const float w0 = 2.0f * kPi * cutoff / sampleRate;
    if (type == FilterType::LowPass1 || type == FilterType::HighPass1) {
        onePole = 1.0f - std::exp(-w0);
        return;
    }
    const float cosW = std::cos(w0);
    const float alpha = std::sin(w0) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    switch (type) {
        case FilterType::LowPass:
            b0 = (1.0f - cosW) / 2.0f;
            b1 = 1.0f - cosW;
            b2 = b0;
            break;
        case FilterType::HighPass:
            b0 = (1.0f + cosW) / 2.0f;
            b1 = -(1.0f + cosW);
            b2 = b0;
            break;
        default:  // band pass with a peak gain of one
            b0 = alpha;
            b1 = 0.0f;
            b2 = -alpha;
            break;
    }
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2.0f * cosW / a0;
    a2 = (1.0f - alpha) / a0;
}

float AudioFilter::Process(float x) {
    if (type == FilterType::LowPass1 || type == FilterType::HighPass1) {
        lowState += onePole * (x - lowState);
        // The high pass is what the low pass leaves of the input.
        return type == FilterType::LowPass1 ? lowState : x - lowState;
    }
    const float y = b0 * x + z1;
    // z1 takes the old z2, so it must be updated first.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

void AudioFilter::Reset() {
    z1 = z2 = 0;
    lowState = 0;
}

}  // namespace varn
