// Seeded uniform random numbers with fixed mappings, so a seed gives the same game on every build.
// Integer draws exclude their upper bound; float draws include both bounds.
#pragma once

#include <cstdint>
#include <random>

namespace varn {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : engine(seed) {}

    void Seed(uint32_t seed) { engine.seed(seed); }
    int Range(int minInclusive, int maxExclusive);        // max <= min gives min
    float Range(float minInclusive, float maxInclusive);  // either order
    float Value();                                        // 0..1, both included
    bool Chance(float probability);                       // true with that probability

private:
    std::mt19937 engine;
};

}  // namespace varn
