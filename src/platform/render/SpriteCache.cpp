#include "platform/render/SpriteCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace varn {

namespace {

// Edge lengths from 1 px to 16384 px, each about 9% above the last (or one more).
const std::vector<int>& SizeSteps() {
    static const std::vector<int> steps = [] {
        std::vector<int> s{1};
        while (s.back() < 16384) s.push_back(std::max(s.back() + 1, int(std::ceil(s.back() * 1.09))));
        return s;
    }();
    return steps;
}

SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

// A magenta and black checkerboard with a white frame: impossible to mistake for art.
SDL_Surface* PlaceholderSurface() {
    const int n = Sprite::kPlaceholderPixels;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<uint32_t*>(s->pixels);
    const int pitch = s->pitch / 4;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const bool frame = x < 3 || y < 3 || x >= n - 3 || y >= n - 3;
            const bool magenta = ((x / 16) + (y / 16)) % 2 == 0;
            px[y * pitch + x] = frame ? 0xffffffffu : magenta ? 0xffff00ffu : 0xff000000u;
        }
    }
    return s;
}

// One pass of a box blur of radius r along rows (stride 1) or columns (stride width).
void BoxBlur(std::vector<float>& a, int width, int height, int r, bool rows) {
    if (r <= 0) return;
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    const int step = rows ? 1 : width;
    std::vector<float> line(length);
    for (int l = 0; l < lines; ++l) {
        const int base = rows ? l * width : l;
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < length) ? a[base + i * step] : 0.0f;
        for (int i = 0; i < length; ++i) {
            line[i] = sum / float(2 * r + 1);
            const int out = i - r, in = i + r + 1;
            if (out >= 0) sum -= a[base + out * step];
            if (in < length) sum += a[base + in * step];
        }
        for (int i = 0; i < length; ++i) a[base + i * step] = line[i];
    }
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* r) : renderer(r) {
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        const int limit = std::min(info.max_texture_width, info.max_texture_height);
        if (limit > 0) maxTextureSize = std::min(maxTextureSize, limit);
    }
}

SpriteCache::~SpriteCache() {
    for (auto& [key, raster] : rasters) {
        if (raster.texture) SDL_DestroyTexture(raster.texture);
        if (raster.shadow) SDL_DestroyTexture(raster.shadow);
    }
}

int SpriteCache::RasterSize(int pixels) {
    const auto& steps = SizeSteps();
    const auto it = std::lower_bound(steps.begin(), steps.end(), pixels);
    return it == steps.end() ? steps.back() : *it;
}

SpriteCache::Key SpriteCache::KeyFor(const Sprite& sprite, int pixelWidth, int pixelHeight) const {
    if (sprite.format != Sprite::Format::Svg) return {sprite.id, 0, 0};
    int w = RasterSize(std::max(pixelWidth, 1));
    int h = RasterSize(std::max(pixelHeight, 1));
    if (std::max(w, h) > maxTextureSize) {
        const double shrink = double(maxTextureSize) / std::max(w, h);
        w = std::max(1, int(w * shrink));
        h = std::max(1, int(h * shrink));
    }
    return {sprite.id, w, h};
}

SDL_Surface* SpriteCache::Rasterize(const Sprite& sprite, int width, int height) {
    if (sprite.format == Sprite::Format::Placeholder) return PlaceholderSurface();
    ++rasterizeCount;
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes.data(), int(sprite.bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s =
        sprite.format == Sprite::Format::Svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!s) Log::Warning("Sprite \"" + sprite.path + "\": cannot be rasterised: " + IMG_GetError());
    return ToArgb(s);
}

SpriteCache::Raster& SpriteCache::Find(const Sprite& sprite, int pixelWidth, int pixelHeight) {
    const Key key = KeyFor(sprite, pixelWidth, pixelHeight);
    auto it = rasters.find(key);
    if (it == rasters.end()) {
        Raster raster;
        SDL_Surface* s = Rasterize(sprite, std::get<1>(key), std::get<2>(key));
        if (!s) s = PlaceholderSurface();
        if (s) {
            raster.texture = SDL_CreateTextureFromSurface(renderer, s);
            raster.width = s->w;
            raster.height = s->h;
            SDL_FreeSurface(s);
        }
        if (raster.texture) {
            SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(raster.texture, SDL_ScaleModeLinear);
        }
        it = rasters.emplace(key, raster).first;
    }
    it->second.lastUsed = currentFrame;
    return it->second;
}

const SpriteCache::Raster& SpriteCache::Get(const Sprite& sprite, int pixelWidth, int pixelHeight) {
    return Find(sprite, pixelWidth, pixelHeight);
}

const SpriteCache::Raster& SpriteCache::GetWithShadow(const Sprite& sprite, int pixelWidth, int pixelHeight) {
    Raster& raster = Find(sprite, pixelWidth, pixelHeight);
    if (!raster.shadow && raster.texture) {
        const Key key = KeyFor(sprite, pixelWidth, pixelHeight);
        SDL_Surface* s = Rasterize(sprite, std::get<1>(key), std::get<2>(key));
        if (s) {
            MakeShadow(raster, s);
            SDL_FreeSurface(s);
        }
    }
    return raster;
}

void SpriteCache::MakeShadow(Raster& raster, SDL_Surface* argb) {
    // A blur of about 6% of the sprite's size: soft, yet still the sprite's shape.
    const int r = std::max(2, int(std::max(argb->w, argb->h) * 0.06f));
    const int w = argb->w + 2 * r, h = argb->h + 2 * r;
    std::vector<float> alpha(size_t(w) * h, 0.0f);
    SDL_LockSurface(argb);
    const auto* src = static_cast<const uint32_t*>(argb->pixels);
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            alpha[size_t(y + r) * w + x + r] = float(src[y * (argb->pitch / 4) + x] >> 24) / 255.0f;
        }
    }
    SDL_UnlockSurface(argb);
    // Three box passes approach a Gaussian.
    const int pass = std::max(1, r / 3);
    for (int i = 0; i < 3; ++i) {
        BoxBlur(alpha, w, h, pass, true);
        BoxBlur(alpha, w, h, pass, false);
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return;
    auto* dst = static_cast<uint32_t*>(out->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t a = uint32_t(std::clamp(alpha[size_t(y) * w + x], 0.0f, 1.0f) * 255.0f + 0.5f);
            dst[y * (out->pitch / 4) + x] = a << 24;
        }
    }
    raster.shadow = SDL_CreateTextureFromSurface(renderer, out);
    SDL_FreeSurface(out);
    if (raster.shadow) {
        SDL_SetTextureBlendMode(raster.shadow, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(raster.shadow, SDL_ScaleModeLinear);
        raster.shadowPad = r;
    }
}

void SpriteCache::Trim(int64_t frame, int64_t maxIdleFrames) {
    std::erase_if(rasters, [&](auto& entry) {
        const Raster& raster = entry.second;
        if (frame - raster.lastUsed <= maxIdleFrames) return false;
        if (raster.texture) SDL_DestroyTexture(raster.texture);
        if (raster.shadow) SDL_DestroyTexture(raster.shadow);
        return true;
    });
}

}  // namespace varn
