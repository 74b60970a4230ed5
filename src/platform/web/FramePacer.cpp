// In the browser the page's animation frames pace the loop: Wait only measures.
#include "platform/render/FramePacer.h"

#include <SDL2/SDL.h>

namespace varn {

FramePacer::FramePacer() : last(SDL_GetPerformanceCounter()), deadline(last) {}

double FramePacer::Wait(int) {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double dt = double(now - last) / double(SDL_GetPerformanceFrequency());
    last = now;
    deadline = now;
    return dt;
}

}  // namespace varn
