// Plays the game as a person would, through the stick and the buttons only: it reads the scene to
// decide, never changes it. It runs at the enemies, lets go of the stick to fight, steps out of
// the landing marks of enemy shells, picks up what lies about, plays power cards when they help,
// walks into the open gate, and pays to continue when it can. Its choices draw on its own seeded
// random stream.
#pragma once

#include <cstdint>

#include "app/InputDriver.h"
#include "platform/core/Random.h"

namespace varn {

class Autopilot : public InputDriver {
public:
    explicit Autopilot(uint32_t seed) : random(seed) {}
    void Decide(Scene& scene, SimInput& input, bool inMission) override;

private:
    Random random;
};

}  // namespace varn
