/*
 * Owns a 32-bit ARGB surface and the software renderer that draws into it.
 */
#include "platform/render/OffscreenTarget.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/core/Log.h"

namespace varn {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height) {
    std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
    t->width = width;
    t->height = height;
    t->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (t->surface) t->renderer = SDL_CreateSoftwareRenderer(t->surface);
    // Covers both failures, as the renderer stays null without a surface; returning then frees a
    // surface already made.
    if (!t->renderer) {
        Log::Error(std::string("OffscreenTarget: cannot make a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    return t;
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer draws into the surface, so it goes first.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

}  // namespace varn
