// The game clock. The scene's frame loop advances it; components read it.
#pragma once

#include <cstdint>

namespace varn {

struct Time {
    double time = 0;          // game seconds since the scene started (scaled)
    float deltaTime = 0;      // scaled seconds of this frame (fixed step inside OnFixedUpdate)
    double unscaledTime = 0;  // real seconds since the scene started
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int64_t frameCount = 0;
    int targetFrameRate = 60;
    double fixedTime = 0;  // game time of the last fixed step
};

}  // namespace varn
