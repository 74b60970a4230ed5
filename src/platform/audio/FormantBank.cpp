/*
 * Feeds each sample to every band pass and adds up the outputs, weighted by gain. Retune reads the
 * vowel points at the current time and sets the filters, on the first sample and then on every
 * 32nd. There must be at least one point, and the points must be in ascending time order for the
 * search to find the right pair.
 */
#include "platform/audio/FormantBank.h"

#include <algorithm>

namespace varn {

namespace {
constexpr int kRetuneEvery = 32;  // samples; formants glide slowly next to the sample rate

VowelPoint Between(const VowelPoint& a, const VowelPoint& b, float time) {
    const float span = b.time - a.time;
    // Points at 0.2 and 0.6 s give x = 0.25 at 0.3 s, so 500 and 900 Hz become 600 Hz.
    const float x = span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
    VowelPoint point = a;
    for (size_t i = 0; i < point.frequency.size(); ++i) {
        point.frequency[i] = a.frequency[i] + (b.frequency[i] - a.frequency[i]) * x;
        point.bandwidth[i] = a.bandwidth[i] + (b.bandwidth[i] - a.bandwidth[i]) * x;
        point.gain[i] = a.gain[i] + (b.gain[i] - a.gain[i]) * x;
    }
    return point;
}
}  // namespace

FormantBank::FormantBank(const std::vector<VowelPoint>& points_, float shift_, int sampleRate_)
    : points(points_), shift(shift_), sampleRate(sampleRate_) {
    for (size_t i = 0; i < current.frequency.size(); ++i) {
        filters.emplace_back(FilterType::BandPass, 1.0f, sampleRate);
    }
}

void FormantBank::Retune(float time) {
    size_t next = 0;
    while (next < points.size() && points[next].time <= time) ++next;
    if (next == 0)
        current = points.front();
    else if (next == points.size())
        current = points.back();
    else
        current = Between(points[next - 1], points[next], time);
    for (size_t i = 0; i < filters.size(); ++i) {
        const float frequency = current.frequency[i] * shift;
        // Q is centre over bandwidth: 600 Hz and 80 Hz give 7.5. It is set before the cutoff, as
        // SetCutoff computes the coefficients from it.
        filters[i].SetQ(std::max(0.5f, frequency / current.bandwidth[i]));
        filters[i].SetCutoff(frequency);
    }
}

float FormantBank::Process(float x, float time) {
    if (sinceRetune == 0) Retune(time);
    sinceRetune = (sinceRetune + 1) % kRetuneEvery;
    float sum = 0;
    for (size_t i = 0; i < filters.size(); ++i) sum += current.gain[i] * filters[i].Process(x);
    return sum;
}

}  // namespace varn
