/*
 * Turns a dry stereo buffer into room sound. The constructor sizes the delay lines for the sample
 * rate, Process folds the input to mono, and Run sends that same signal through a left and a right
 * set of lines. The right lines are slightly longer, so the two outputs differ, and Process blends
 * them by width and mix. Line contents and positions live in each Side and survive a Process call,
 * so a second call on the same object starts with what still rings.
 */
#include "platform/audio/Reverb.h"

#include <algorithm>
#include <cmath>

namespace varn {

namespace {
// Delay lengths in samples at 44100 Hz, mutually prime so the echoes do not pile up.
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kPasses[] = {556, 441, 341, 225};
constexpr int kSpread = 23;  // the right channel's extra delay, for width
// Recirculation lifts a steady input by up to 1 / (1 - 0.98) = 50 in a comb, and eight combs are
// summed, so the input is cut down first.
constexpr float kInputGain = 0.015f;

// Maps size 0..1 to 0.70..0.98. It must stay below 1, or the combs would grow instead of dying
// away.
float Feedback(const ReverbSettings& s) {
    return 0.70f + 0.28f * s.size;
}
}  // namespace

Reverb::Reverb(const ReverbSettings& settings_, int sampleRate)
    : settings(settings_), feedback(Feedback(settings_)), damp(0.4f * settings_.damping) {
    const float scale = static_cast<float>(sampleRate) / 44100.0f;
    // At 48000 Hz the 1116 line becomes 1214 samples. The minimum of 1 matters: an empty line
    // would make every stretch in Run zero long, and its loop would not end.
    const auto line = [scale](int length) {
        return std::vector<float>(std::max<size_t>(1, static_cast<size_t>(length * scale)));
    };
    for (size_t i = 0; i < kCombCount; ++i) {
        left.combs[i] = line(kCombs[i]);
        right.combs[i] = line(kCombs[i] + kSpread);
    }
    for (size_t i = 0; i < kPassCount; ++i) {
        left.passes[i] = line(kPasses[i]);
        right.passes[i] = line(kPasses[i] + kSpread);
    }
}

float Reverb::TailSeconds(const ReverbSettings& s) {
    // Size 0.5 gives feedback 0.84, so about 39.6 passes of 1617 / 44100 s, or 1.45 s undamped.
    // Size 1 would give about 12.5 s and is capped at 6.
    if (s.size <= 0 || s.mix <= 0) return 0;
    // Passes of the longest comb until the echo has fallen by 60 dB.
    const float passes = std::log(0.001f) / std::log(Feedback(s));
    return std::min(6.0f, passes * 1617.0f / 44100.0f * (1.0f - 0.4f * s.damping));
}

void Reverb::Run(const float* input, float* output, size_t count, Side& side) const {
    const float keep = 1.0f - damp;
    for (size_t done = 0; done < count;) {
        size_t run = count - done;
        // The stretch ends where the nearest line ends: a 1116 line at position 1100 allows 16
        // samples.
        for (size_t c = 0; c < kCombCount; ++c) run = std::min(run, side.combs[c].size() - side.combAt[c]);
        for (size_t p = 0; p < kPassCount; ++p) run = std::min(run, side.passes[p].size() - side.passAt[p]);
        std::array<float*, kCombCount> combs;
        std::array<float, kCombCount> stores = side.stores;
        std::array<float*, kPassCount> passes;
        for (size_t c = 0; c < kCombCount; ++c) combs[c] = side.combs[c].data() + side.combAt[c];
        for (size_t p = 0; p < kPassCount; ++p) passes[p] = side.passes[p].data() + side.passAt[p];
        for (size_t k = 0; k < run; ++k) {
            const float in = input[done + k];
            float out = 0;
            for (size_t c = 0; c < kCombCount; ++c) {
                const float delayed = combs[c][k];
                // A one-pole low-pass inside the loop, so highs fade faster than lows with each
                // trip round the comb.
                stores[c] = delayed * keep + stores[c] * damp;
                combs[c][k] = in + stores[c] * feedback;
                out += delayed;
            }
            for (size_t p = 0; p < kPassCount; ++p) {
                const float delayed = passes[p][k];
                passes[p][k] = out + delayed * 0.5f;
                out = delayed - out;
            }
            output[done + k] = out;
        }
        side.stores = stores;
        for (size_t c = 0; c < kCombCount; ++c) {
            side.combAt[c] += run;
            // A stretch cannot pass a line's end, so testing for equality is enough to wrap.
            if (side.combAt[c] == side.combs[c].size()) side.combAt[c] = 0;
        }
        for (size_t p = 0; p < kPassCount; ++p) {
            side.passAt[p] += run;
            if (side.passAt[p] == side.passes[p].size()) side.passAt[p] = 0;
        }
        done += run;
    }
}

void Reverb::Process(std::vector<float>& stereo, bool wrap, bool keepDry) {
    if (settings.size <= 0 || settings.mix <= 0 || stereo.empty()) return;
    const size_t frames = stereo.size() / 2;
    const float wet = settings.mix * 3.0f;
    // Width 1 keeps the sides apart (same = wet, cross = 0); width 0 gives both outputs the same
    // half-and-half blend.
    const float same = wet * (0.5f + 0.5f * settings.width);
    const float cross = wet * (0.5f - 0.5f * settings.width);
    const int passes = wrap ? 2 : 1;
    std::vector<float> input(frames);
    for (size_t f = 0; f < frames; ++f) input[f] = (stereo[2 * f] + stereo[2 * f + 1]) * kInputGain;
    std::vector<float> wetLeft(frames), wetRight(frames);
    const float dryGain = keepDry ? 1.0f : 0.0f;
    // Run overwrites its output, so with wrap the first pass just fills the lines and the second
    // is the one heard.
    for (int pass = 0; pass < passes; ++pass) {
        Run(input.data(), wetLeft.data(), frames, left);
        Run(input.data(), wetRight.data(), frames, right);
    }
    for (size_t f = 0; f < frames; ++f) {
        const float l = wetLeft[f], r = wetRight[f];
        stereo[2 * f] = stereo[2 * f] * dryGain + l * same + r * cross;
        stereo[2 * f + 1] = stereo[2 * f + 1] * dryGain + r * same + l * cross;
    }
}

}  // namespace varn
