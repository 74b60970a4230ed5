/*
 * Copies the renderer's whole output into a Bitmap, lifting the viewport for the read and putting
 * it back whether or not the read succeeds.
 */
#include "platform/render/RenderTarget.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/core/Log.h"

namespace varn {

std::optional<Bitmap> RenderTarget::ReadPixels() const {
    SDL_Renderer* r = SdlRenderer();
    int w = 0, h = 0;
    if (!r || SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error(std::string("Renderer: cannot read the frame: ") + SDL_GetError());
        return std::nullopt;
    }
    SDL_Rect viewport;
    SDL_RenderGetViewport(r, &viewport);
    // With a viewport set, SDL takes a null rectangle to mean that viewport alone, and the bars
    // beside the game view would be missing.
    SDL_RenderSetViewport(r, nullptr);
    Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels.resize(size_t(w) * h);
    const bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, b.pixels.data(), w * 4) == 0;
    SDL_RenderSetViewport(r, &viewport);
    if (!ok) {
        Log::Error(std::string("Renderer: cannot read the frame: ") + SDL_GetError());
        return std::nullopt;
    }
    return b;
}

}  // namespace varn
