/*
 * Finds the two keys around a time by binary search and joins them with a straight line: with keys
 * (0, 0) and (2, 10), time 0.5 gives 2.5.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>

namespace varn {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // These two returns also guarantee that the search below finds a key with another one before
    // it.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}

}  // namespace varn
