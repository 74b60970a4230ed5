#include "platform/render/SpriteCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace varn {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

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

// An SVG or PNG file's picture in ARGB, or null; safe on any thread.
SDL_Surface* RasterizeBytes(const std::vector<unsigned char>& bytes, Sprite::Format format, int width,
                            int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s =
        format == Sprite::Format::Svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    return ToArgb(s);
}

// From this size on, a picture met in play is rasterised on a worker rather than in the frame.
constexpr double kWorkerPixels = 1024.0 * 1024;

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

constexpr int kSoftPixels = 64;
// The largest picture kept in strips: beyond it a sprite is rasterised smaller.
constexpr double kMaxTiledPixels = 48.0 * 1024 * 1024;

// Opaque to half the radius, then a smooth fall to nothing at the edge (d = 1).
float Fade(float d) {
    const float t = std::clamp((1.0f - d) / 0.5f, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A white picture whose alpha is alpha(x, y) with x and y from -1 to 1 across it (pixel centres).
template <class F>
SDL_Surface* SoftSurface(int width, int height, F alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float fx = (x + 0.5f) / width * 2 - 1, fy = (y + 0.5f) / height * 2 - 1;
            const uint32_t a = uint32_t(std::clamp(alpha(fx, fy), 0.0f, 1.0f) * 255.0f + 0.5f);
            px[y * (s->pitch / 4) + x] = a << 24 | 0xffffffu;
        }
    }
    return s;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* r) : renderer(r) {
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        const int limit = std::min(info.max_texture_width, info.max_texture_height);
        if (limit > 0) gpuLimit = std::min(gpuLimit, limit);
    }
    maxTextureSize = gpuLimit;
}

SpriteCache::~SpriteCache() {
    for (auto& [key, raster] : rasters) Free(raster);
    Free(softDot);
    Free(softStrip);
}

void SpriteCache::SetMaxTextureSize(int pixels) {
    const int size = std::clamp(pixels, 16, gpuLimit);
    if (size == maxTextureSize) return;
    // Rasters made for the old limit may break the new one.
    for (auto& [key, raster] : rasters) Free(raster);
    rasters.clear();
    maxTextureSize = size;
}

int SpriteCache::RasterSize(int pixels) {
    const auto& steps = SizeSteps();
    const auto it = std::lower_bound(steps.begin(), steps.end(), pixels);
    return it == steps.end() ? steps.back() : *it;
}

SpriteCache::Key SpriteCache::KeyFor(const Sprite& sprite, int pixelWidth, int pixelHeight,
                                     bool tiled) const {
    if (sprite.format != Sprite::Format::Svg) return {sprite.id, 0, 0};
    int w = RasterSize(std::max(pixelWidth, 1));
    int h = RasterSize(std::max(pixelHeight, 1));
    double shrink = 1;
    if (!tiled && std::max(w, h) > maxTextureSize) shrink = double(maxTextureSize) / std::max(w, h);
    if (tiled && double(w) * h > kMaxTiledPixels) shrink = std::sqrt(kMaxTiledPixels / (double(w) * h));
    if (shrink < 1) {
        w = std::max(1, int(w * shrink));
        h = std::max(1, int(h * shrink));
    }
    return {sprite.id, w, h};
}

SDL_Surface* SpriteCache::Rasterize(const Sprite& sprite, int width, int height) {
    if (sprite.format == Sprite::Format::Placeholder) return PlaceholderSurface();
    const auto started = Clock::now();
    ++rasterizeCount;
    if (holdNewSizes) NoteLate(sprite, width, height);
    SDL_Surface* s = RasterizeBytes(sprite.bytes, sprite.format, width, height);
    if (!s) Log::Warning("Sprite \"" + sprite.path + "\": cannot be rasterised: " + IMG_GetError());
    rasterizeSeconds += Seconds(Clock::now() - started);
    return s;
}

// A picture the stage's build did not make ready, named so that the gap can be found.
void SpriteCache::NoteLate(const Sprite& sprite, int width, int height) {
    ++lateRasterizeCount;
    Log::Info("SpriteCache: \"" + sprite.path + "\" rasterised in play at " + std::to_string(width) + "x" +
              std::to_string(height));
}

SDL_Texture* SpriteCache::MakeTexture(SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t) {
        Log::Warning(std::string("SpriteCache: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++textureCount;
    return t;
}

void SpriteCache::Free(SDL_Texture*& texture) {
    if (!texture) return;
    SDL_DestroyTexture(texture);
    texture = nullptr;
    --textureCount;
}

void SpriteCache::Free(Raster& raster) {
    if (raster.pending) {
        if (SDL_Surface* s = raster.pending->surface.get()) SDL_FreeSurface(s);
        raster.pending.reset();
    }
    for (Tile& tile : raster.tiles) Free(tile.texture);
    raster.tiles.clear();
    raster.texture = nullptr;
    Free(raster.shadow);
}

// Cuts the picture into tiles that each fit the texture limit. Each tile's texture holds one
// pixel more of its neighbours on every inner edge, so that filtering across a seam blends the
// same pixels as one texture would.
void SpriteCache::Split(Raster& raster, SDL_Surface* argb) {
    const int w = argb->w, h = argb->h, limit = maxTextureSize;
    auto count = [limit](int length) { return length <= limit ? 1 : (length + limit - 3) / (limit - 2); };
    const int cols = count(w), rows = count(h);
    raster.tiles.reserve(size_t(cols) * rows);
    SDL_LockSurface(argb);
    for (int row = 0; row < rows; ++row) {
        const int y0 = h * row / rows, y1 = h * (row + 1) / rows;
        const int ty0 = std::max(0, y0 - 1), ty1 = std::min(h, y1 + 1);
        for (int col = 0; col < cols; ++col) {
            const int x0 = w * col / cols, x1 = w * (col + 1) / cols;
            const int tx0 = std::max(0, x0 - 1), tx1 = std::min(w, x1 + 1);
            SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(
                static_cast<uint8_t*>(argb->pixels) + size_t(ty0) * argb->pitch + size_t(tx0) * 4, tx1 - tx0,
                ty1 - ty0, 32, argb->pitch, SDL_PIXELFORMAT_ARGB8888);
            Tile tile;
            tile.texture = part ? MakeTexture(part) : nullptr;
            if (part) SDL_FreeSurface(part);
            if (!tile.texture) continue;
            const float tw = float(tx1 - tx0), th = float(ty1 - ty0);
            tile.x0 = float(x0) / w;
            tile.x1 = float(x1) / w;
            tile.y0 = float(y0) / h;
            tile.y1 = float(y1) / h;
            tile.u0 = float(x0 - tx0) / tw;
            tile.u1 = float(x1 - tx0) / tw;
            tile.v0 = float(y0 - ty0) / th;
            tile.v1 = float(y1 - ty0) / th;
            raster.tiles.push_back(tile);
        }
    }
    SDL_UnlockSurface(argb);
    if (raster.tiles.size() != size_t(cols) * rows) Free(raster);  // a picture with holes helps no one
}

SpriteCache::Raster& SpriteCache::Make(const Sprite& sprite, const Key& key, bool onWorker) {
    Raster raster;
    if (onWorker && sprite.format == Sprite::Format::Svg) {
        ++rasterizeCount;
        if (holdNewSizes) NoteLate(sprite, std::get<1>(key), std::get<2>(key));
        raster.pending = std::make_unique<Raster::Pending>();
        raster.pending->path = sprite.path;
        raster.pending->surface =
            workers.Submit([bytes = sprite.bytes, w = std::get<1>(key), h = std::get<2>(key)] {
                return RasterizeBytes(bytes, Sprite::Format::Svg, w, h);
            });
        return rasters.insert_or_assign(key, std::move(raster)).first->second;
    }
    SDL_Surface* s = Rasterize(sprite, std::get<1>(key), std::get<2>(key));
    if (!s) s = PlaceholderSurface();
    if (s) {
        const auto started = Clock::now();
        raster.width = s->w;
        raster.height = s->h;
        Split(raster, s);
        SDL_FreeSurface(s);
        rasterizeSeconds += Seconds(Clock::now() - started);
    }
    if (raster.tiles.size() == 1) raster.texture = raster.tiles[0].texture;
    return rasters.insert_or_assign(key, std::move(raster)).first->second;
}

void SpriteCache::Poll(Raster& raster) {
    if (raster.pending &&
        raster.pending->surface.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        Complete(raster);
}

// The worker's picture into textures (and its shadow, when one was asked for meanwhile).
void SpriteCache::Complete(Raster& raster) {
    const auto started = Clock::now();
    const std::unique_ptr<Raster::Pending> pending = std::move(raster.pending);
    SDL_Surface* s = pending->surface.get();
    if (!s) {
        Log::Warning("Sprite \"" + pending->path + "\": cannot be rasterised");
        s = PlaceholderSurface();
    }
    if (s) {
        raster.width = s->w;
        raster.height = s->h;
        Split(raster, s);
        if (raster.tiles.size() == 1) {
            raster.texture = raster.tiles[0].texture;
            if (pending->shadow) MakeShadow(raster, s);
        }
        SDL_FreeSurface(s);
    }
    rasterizeSeconds += Seconds(Clock::now() - started);
}

void SpriteCache::FinishPreparing() {
    for (auto& [key, raster] : rasters) {
        if (raster.pending) Complete(raster);
    }
}

// Of the sprite's rasters, the one nearest in size to the key's that is no more than a little
// smaller (a blurred picture shows) nor so much larger that shrinking it on the GPU would shimmer;
// with anySize, the nearest of all, to stand in for a few frames.
SpriteCache::Raster* SpriteCache::Nearest(const Key& key, bool wantShadow, bool anySize) {
    constexpr double kSmallest = 0.8, kLargest = 4.0;
    const auto [id, w, h] = key;
    Raster* best = nullptr;
    double bestDistance = 0;
    for (auto it = rasters.lower_bound({id, 0, 0}); it != rasters.end() && std::get<0>(it->first) == id;
         ++it) {
        Raster& r = it->second;
        if (!r.texture || (wantShadow && !r.shadow)) continue;
        const double ratio = std::max(double(std::get<1>(it->first)) / std::max(w, 1),
                                      double(std::get<2>(it->first)) / std::max(h, 1));
        if (!anySize && (ratio < kSmallest || ratio > kLargest)) continue;
        const double distance = std::fabs(std::log(ratio));
        if (!best || distance < bestDistance) {
            best = &r;
            bestDistance = distance;
        }
    }
    if (best) ++nearestSizeCount;
    return best;
}

SpriteCache::Raster& SpriteCache::Find(const Sprite& sprite, int pixelWidth, int pixelHeight, bool tiled) {
    const Key key = KeyFor(sprite, pixelWidth, pixelHeight, tiled);
    auto it = rasters.find(key);
    Raster* raster = it != rasters.end() ? &it->second : nullptr;
    if (raster) Poll(*raster);
    if (raster && raster->pending && !preparing) {
        // Being made on a worker: meanwhile the nearest raster stands in, when there is one.
        if (Raster* standIn = Nearest(key, false, true)) raster = standIn;
    } else if (!raster && holdNewSizes) {
        raster = Nearest(key, false, false);
        if (!raster) {
            if (Raster* standIn = Nearest(key, false, true)) {
                // Far from every raster it has (a growing wave): made on a worker, and kept.
                Make(sprite, key, true).prepared = true;
                raster = standIn;
            }
        }
    }
    const bool large = tiled && double(std::get<1>(key)) * std::get<2>(key) >= kWorkerPixels;
    if (!raster) {
        raster = &Make(sprite, key, preparing || large);
        if (holdNewSizes) raster->prepared = true;  // missed by the build: kept for the rest of it
    }
    raster->lastUsed = currentFrame;
    return *raster;
}

const SpriteCache::Raster& SpriteCache::Get(const Sprite& sprite, int pixelWidth, int pixelHeight) {
    return Find(sprite, pixelWidth, pixelHeight, false);
}

const SpriteCache::Raster& SpriteCache::GetTiled(const Sprite& sprite, int pixelWidth, int pixelHeight) {
    return Find(sprite, pixelWidth, pixelHeight, true);
}

const SpriteCache::Raster& SpriteCache::GetWithShadow(const Sprite& sprite, int pixelWidth, int pixelHeight) {
    const Key key = KeyFor(sprite, pixelWidth, pixelHeight, false);
    if (holdNewSizes && !rasters.count(key)) {
        if (Raster* near = Nearest(key, true, false)) {
            near->lastUsed = currentFrame;
            return *near;
        }
    }
    // Asked for before Find looks, so that a worker's picture finishing just now gets its shadow
    // from the same raster rather than from a second one.
    if (const auto made = rasters.find(key); made != rasters.end() && made->second.pending)
        made->second.pending->shadow = true;
    Raster& raster = Find(sprite, pixelWidth, pixelHeight, false);
    const auto exact = rasters.find(key);
    if (exact != rasters.end() && exact->second.pending) exact->second.pending->shadow = true;
    if (raster.pending || exact == rasters.end() || &raster != &exact->second) return raster;  // a stand-in
    if (!raster.shadow && raster.texture) {
        SDL_Surface* s = Rasterize(sprite, std::get<1>(key), std::get<2>(key));
        if (s) {
            const auto started = Clock::now();
            MakeShadow(raster, s);
            SDL_FreeSurface(s);
            rasterizeSeconds += Seconds(Clock::now() - started);
        }
    }
    return raster;
}

void SpriteCache::Prepare(const Sprite& sprite, int pixelWidth, int pixelHeight, bool shadow, bool tiled) {
    const bool held = holdNewSizes;
    holdNewSizes = false;  // the exact size, not a near one
    preparing = true;
    Find(sprite, pixelWidth, pixelHeight, tiled).prepared = true;
    if (shadow) {
        GetWithShadow(sprite, pixelWidth, pixelHeight);
        Find(sprite, pixelWidth, pixelHeight, false).prepared = true;
    }
    preparing = false;
    holdNewSizes = held;
}

void SpriteCache::ReleasePrepared() {
    for (auto& [key, raster] : rasters) raster.prepared = false;
}

SDL_Texture* SpriteCache::SoftDot() {
    if (!softDot) {
        SDL_Surface* s = SoftSurface(kSoftPixels, kSoftPixels,
                                     [](float x, float y) { return Fade(std::sqrt(x * x + y * y)); });
        if (s) {
            softDot = MakeTexture(s);
            SDL_FreeSurface(s);
        }
    }
    return softDot;
}

SDL_Texture* SpriteCache::SoftStrip() {
    if (!softStrip) {
        SDL_Surface* s = SoftSurface(kSoftPixels, 4, [](float x, float) { return Fade(std::fabs(x)); });
        if (s) {
            softStrip = MakeTexture(s);
            SDL_FreeSurface(s);
        }
    }
    return softStrip;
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
    raster.shadow = MakeTexture(out);
    SDL_FreeSurface(out);
    if (raster.shadow) raster.shadowPad = r;
}

void SpriteCache::Trim(int64_t frame, int64_t maxIdleFrames) {
    for (auto it = rasters.begin(); it != rasters.end();) {
        if (it->second.prepared || it->second.pending || frame - it->second.lastUsed <= maxIdleFrames) {
            ++it;
            continue;
        }
        Free(it->second);
        it = rasters.erase(it);
    }
}

}  // namespace varn
