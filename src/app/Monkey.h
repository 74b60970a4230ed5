// A player with no plan: during a mission it touches, drags across the screen, holds and turns the
// keys, and presses pause and the cards at random, to shake out crashes and stuck states. Its
// choices draw on its own seeded random stream.
#pragma once

#include <cstdint>

#include "app/InputDriver.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace varn {

class Monkey : public InputDriver {
public:
    static constexpr int kFinger = 2;
    static constexpr int kMinPause = 2;  // frames between two actions
    static constexpr int kMaxPause = 40;

    explicit Monkey(uint32_t seed) : random(seed) {}
    void Decide(Scene& scene, SimInput& input, bool inMission) override;

private:
    Vector2 RandomPoint(const Scene& scene);
    void Act(const Scene& scene, SimInput& input);

    Random random;
    int wait = 0;
    bool down = false;
    int dragLeft = 0;  // moves still to come in the drag under way
    Vector2 at;
};

}  // namespace varn
