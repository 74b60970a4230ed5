/*
 * Maps raw 32-bit engine output to integers, floats and yes/no draws, so the order of the calls
 * decides what a given seed produces.
 */
#include "platform/core/Random.h"

namespace varn {

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so the engine's sequence does not move on.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits before subtracting, since the span of the full int range overflows an
    // int. With a span of 6, a raw draw of 2^31 maps to offset 3.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the mapping ours, not the library's.
    const uint64_t draw = (static_cast<uint64_t>(engine()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw));
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(engine()) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

bool Random::Chance(float probability) {
    return Value() < probability;
}

}  // namespace varn
