// Rasters of sprites at the pixel sizes they are drawn at, made once and kept as textures, with the
// soft silhouettes that the renderer draws as drop shadows.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace varn {

class SpriteCache {
public:
    struct Raster {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        SDL_Texture* shadow = nullptr;  // made on first use
        int shadowPad = 0;              // pixels of blur around the silhouette, each side
        int64_t lastUsed = 0;
    };

    explicit SpriteCache(SDL_Renderer* renderer);
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;
    ~SpriteCache();

    // The raster for drawing sprite about pixelWidth x pixelHeight on screen. SVG is rasterised
    // at that size rounded up to a step of about 9%, so a slow zoom reuses rasters; PNG and the
    // placeholder have one raster at their own size.
    const Raster& Get(const Sprite& sprite, int pixelWidth, int pixelHeight);
    // The same raster with its shadow silhouette made.
    const Raster& GetWithShadow(const Sprite& sprite, int pixelWidth, int pixelHeight);

    // Rasters unused since more than maxIdleFrames frames before frame are freed.
    void Trim(int64_t frame, int64_t maxIdleFrames);
    void SetFrame(int64_t frame) { currentFrame = frame; }
    size_t RasterCount() const { return rasters.size(); }
    int RasterizeCount() const { return rasterizeCount; }  // SVG and PNG decodes so far

    // The raster edge length used for a drawn edge length.
    static int RasterSize(int pixels);

private:
    using Key = std::tuple<uint64_t, int, int>;
    Key KeyFor(const Sprite& sprite, int pixelWidth, int pixelHeight) const;
    Raster& Find(const Sprite& sprite, int pixelWidth, int pixelHeight);
    SDL_Surface* Rasterize(const Sprite& sprite, int width, int height);
    void MakeShadow(Raster& raster, SDL_Surface* argb);

    SDL_Renderer* renderer;
    int maxTextureSize = 4096;
    int64_t currentFrame = 0;
    int rasterizeCount = 0;
    std::map<Key, Raster> rasters;
};

}  // namespace varn
