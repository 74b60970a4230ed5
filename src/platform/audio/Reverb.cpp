#include "platform/audio/Reverb.h"

#include <algorithm>
#include <cmath>

namespace varn {

namespace {
// Delay lengths in samples at 44100 Hz, mutually prime so the echoes do not pile up.
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kPasses[] = {556, 441, 341, 225};
constexpr int kSpread = 23;  // the right channel's extra delay, for width
constexpr float kInputGain = 0.015f;

float Feedback(const ReverbSettings& s) {
    return 0.70f + 0.28f * s.size;
}
}  // namespace

Reverb::Reverb(const ReverbSettings& settings_, int sampleRate)
    : settings(settings_), feedback(Feedback(settings_)), damp(0.4f * settings_.damping) {
    const float scale = static_cast<float>(sampleRate) / 44100.0f;
    for (int length : kCombs) {
        combsLeft.push_back({std::vector<float>(static_cast<size_t>(length * scale)), 0, 0});
        combsRight.push_back({std::vector<float>(static_cast<size_t>((length + kSpread) * scale)), 0, 0});
    }
    for (int length : kPasses) {
        passesLeft.push_back({std::vector<float>(static_cast<size_t>(length * scale)), 0});
        passesRight.push_back({std::vector<float>(static_cast<size_t>((length + kSpread) * scale)), 0});
    }
}

float Reverb::TailSeconds(const ReverbSettings& s) {
    if (s.size <= 0 || s.mix <= 0) return 0;
    // Passes of the longest comb until the echo has fallen by 60 dB.
    const float passes = std::log(0.001f) / std::log(Feedback(s));
    return std::min(6.0f, passes * 1617.0f / 44100.0f * (1.0f - 0.4f * s.damping));
}

float Reverb::Run(float input, std::vector<Comb>& combs, std::vector<AllPass>& passes) {
    float out = 0;
    for (Comb& comb : combs) {
        const float delayed = comb.buffer[comb.index];
        comb.store = delayed * (1.0f - damp) + comb.store * damp;
        comb.buffer[comb.index] = input + comb.store * feedback;
        if (++comb.index == comb.buffer.size()) comb.index = 0;
        out += delayed;
    }
    for (AllPass& pass : passes) {
        const float delayed = pass.buffer[pass.index];
        pass.buffer[pass.index] = out + delayed * 0.5f;
        if (++pass.index == pass.buffer.size()) pass.index = 0;
        out = delayed - out;
    }
    return out;
}

void Reverb::Process(std::vector<float>& stereo, bool wrap, bool keepDry) {
    if (settings.size <= 0 || settings.mix <= 0 || stereo.empty()) return;
    const size_t frames = stereo.size() / 2;
    const float wet = settings.mix * 3.0f;
    const float same = wet * (0.5f + 0.5f * settings.width);
    const float cross = wet * (0.5f - 0.5f * settings.width);
    const int passes = wrap ? 2 : 1;
    std::vector<float> dry = stereo;
    const float dryGain = keepDry ? 1.0f : 0.0f;
    for (int pass = 0; pass < passes; ++pass) {
        const bool keep = pass == passes - 1;
        for (size_t f = 0; f < frames; ++f) {
            const float input = (dry[2 * f] + dry[2 * f + 1]) * kInputGain;
            const float left = Run(input, combsLeft, passesLeft);
            const float right = Run(input, combsRight, passesRight);
            if (!keep) continue;
            stereo[2 * f] = dry[2 * f] * dryGain + left * same + right * cross;
            stereo[2 * f + 1] = dry[2 * f + 1] * dryGain + right * same + left * cross;
        }
    }
}

}  // namespace varn
