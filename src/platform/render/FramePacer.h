// Paces the play loop at the target frame rate: vsync does it where the driver has it, a sleep
// otherwise (a virtual display, a driver without vsync).
#pragma once

#include <cstdint>

namespace varn {

class FramePacer {
public:
    FramePacer();
    // Waits until the next frame is due; returns the real seconds since the previous call returned.
    double Wait(int targetFrameRate);

private:
    uint64_t last = 0;
    uint64_t deadline = 0;
};

}  // namespace varn
