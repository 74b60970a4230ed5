#include "platform/render/FramePacer.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace varn {

FramePacer::FramePacer() : last(SDL_GetPerformanceCounter()), deadline(last) {}

double FramePacer::Wait(int targetFrameRate) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t period = frequency / uint64_t(std::clamp(targetFrameRate, 1, 1000));
    deadline += period;
    uint64_t now = SDL_GetPerformanceCounter();
    // Far behind (a stall, a slow frame): start counting again from now rather than rushing.
    if (now > deadline + period) deadline = now;
    while (now < deadline) {
        const uint64_t ms = (deadline - now) * 1000 / frequency;
        if (ms >= 2) SDL_Delay(Uint32(ms - 1));
        now = SDL_GetPerformanceCounter();
        if (ms < 2) break;
    }
    const double dt = double(now - last) / double(frequency);
    last = now;
    return dt;
}

}  // namespace varn
