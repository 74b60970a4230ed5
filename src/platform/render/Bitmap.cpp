#include "platform/render/Bitmap.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace varn {

bool Bitmap::IsUniform() const {
    return pixels.empty() ||
           std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == pixels[0]; });
}

std::optional<Bitmap> Bitmap::LoadPng(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        Log::Error("Bitmap: cannot read " + file.string() + ": " + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        Log::Error("Bitmap: cannot convert " + file.string() + ": " + SDL_GetError());
        return std::nullopt;
    }
    Bitmap b;
    b.width = s->w;
    b.height = s->h;
    b.pixels.resize(size_t(s->w) * s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(&b.pixels[size_t(y) * s->w], static_cast<const char*>(s->pixels) + size_t(y) * s->pitch,
                    size_t(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return b;
}

bool Bitmap::SavePng(const std::filesystem::path& file) const {
    if (width <= 0 || height <= 0) {
        Log::Error("Bitmap: nothing to write to " + file.string());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height,
                                                        32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Error("Bitmap: cannot write " + file.string() + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) Log::Error("Bitmap: cannot write " + file.string() + ": " + IMG_GetError());
    return ok;
}

}  // namespace varn
