// A value over clip time from keyframes joined by straight lines; flat before the first key and
// after the last.
#pragma once

#include <vector>

namespace varn {

struct CurveKey {
    float time = 0;  // seconds of the clip
    float value = 0;
};

class AnimationCurve {
public:
    std::vector<CurveKey> keys;  // in time order

    float Evaluate(float time) const;
    bool Empty() const { return keys.empty(); }
};

}  // namespace varn
