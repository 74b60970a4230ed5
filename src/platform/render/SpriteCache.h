// Rasters of sprites at the pixel sizes they are drawn at, made once and kept as textures (in strips
// when one texture would exceed the GPU's limit), with the soft silhouettes that the renderer draws
// as drop shadows, and the soft dot and strip that particles and trails use when they have no sprite.
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/RasterWorkers.h"
#include "platform/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace varn {

class SpriteCache {
public:
    // A part of a picture in a texture of its own.
    struct Tile {
        SDL_Texture* texture = nullptr;
        float x0 = 0, y0 = 0, x1 = 1, y1 = 1;  // the part, in fractions of the picture from its top left
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // where that part lies in the texture
    };
    struct Raster {
        SDL_Texture* texture = nullptr;  // the whole picture, when it is in one texture
        std::vector<Tile> tiles;         // the whole picture: one tile, or strips of an over-large one
        int width = 0, height = 0;
        SDL_Texture* shadow = nullptr;  // made on first use
        int shadowPad = 0;              // pixels of blur around the silhouette, each side
        int64_t lastUsed = 0;
        bool prepared = false;  // made ahead for what is being played: kept however long unused
        // Being rasterised on a worker: nothing to draw yet.
        struct Pending {
            std::future<SDL_Surface*> surface;
            std::string path;
            bool shadow = false;  // its shadow is made from the same surface
        };
        std::unique_ptr<Pending> pending;
    };

    explicit SpriteCache(SDL_Renderer* renderer);
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;
    ~SpriteCache();

    // The raster for drawing sprite about pixelWidth x pixelHeight on screen, in one texture. SVG
    // is rasterised at that size rounded up to a step of about 9%, so a slow zoom reuses rasters,
    // and shrunk to fit the texture limit; PNG and the placeholder have one raster at their own size.
    // A very large picture (a field) is rasterised on a worker: until it is ready it has no tiles.
    const Raster& Get(const Sprite& sprite, int pixelWidth, int pixelHeight);
    // The same at the full size even beyond the texture limit: then the picture is in strips.
    const Raster& GetTiled(const Sprite& sprite, int pixelWidth, int pixelHeight);
    // Get's raster with its shadow silhouette made.
    const Raster& GetWithShadow(const Sprite& sprite, int pixelWidth, int pixelHeight);

    // A round dot, opaque in the middle and fading to nothing at its edge (white: tinted when drawn).
    SDL_Texture* SoftDot();
    // A strip that is opaque along its middle and fades across to both long edges (u across, v along).
    SDL_Texture* SoftStrip();

    // Starts the raster (and its shadow) that GetTiled (or Get) will give, ahead of its first sight,
    // on the workers, and keeps it until the next ReleasePrepared, however long it goes unused.
    void Prepare(const Sprite& sprite, int pixelWidth, int pixelHeight, bool shadow, bool tiled = true);
    // Waits for every raster being made and makes its textures.
    void FinishPreparing();
    // The prepared rasters may be freed again once idle.
    void ReleasePrepared();
    // While held, a sprite wanted at a size it has no raster for is drawn from its raster of the
    // nearest size instead, when one is near enough, rather than rasterised there and then: a
    // scale animation or a panel's pop-in never waits for a raster. A size far from all its
    // rasters is made on a worker, the nearest standing in meanwhile; a sprite with no raster at
    // all is rasterised there and then. Both count as late, and are kept as prepared ones are.
    void HoldNewSizes(bool hold) { holdNewSizes = hold; }
    bool HoldsNewSizes() const { return holdNewSizes; }

    // Rasters unused since more than maxIdleFrames frames before frame are freed, prepared ones kept.
    void Trim(int64_t frame, int64_t maxIdleFrames);
    void SetFrame(int64_t frame) { currentFrame = frame; }
    size_t RasterCount() const { return rasters.size(); }
    int TextureCount() const { return textureCount; }      // textures alive, shadows and tiles included
    int RasterizeCount() const { return rasterizeCount; }  // SVG and PNG decodes so far
    double RasterizeSeconds() const { return rasterizeSeconds; }   // spent on them, textures included
    int LateRasterizeCount() const { return lateRasterizeCount; }  // of them, while holding new sizes
    int NearestSizeCount() const { return nearestSizeCount; }      // draws from a raster of a near size

    // The largest texture edge used: the GPU's limit, or less (a test of strips, a small device).
    int MaxTextureSize() const { return maxTextureSize; }
    void SetMaxTextureSize(int pixels);

    // The raster edge length used for a drawn edge length.
    static int RasterSize(int pixels);

private:
    using Key = std::tuple<uint64_t, int, int>;
    Key KeyFor(const Sprite& sprite, int pixelWidth, int pixelHeight, bool tiled) const;
    Raster& Find(const Sprite& sprite, int pixelWidth, int pixelHeight, bool tiled);
    Raster* Nearest(const Key& key, bool wantShadow, bool anySize);
    Raster& Make(const Sprite& sprite, const Key& key, bool onWorker);
    void Poll(Raster& raster);
    void NoteLate(const Sprite& sprite, int width, int height);
    void Complete(Raster& raster);
    SDL_Surface* Rasterize(const Sprite& sprite, int width, int height);
    void Split(Raster& raster, SDL_Surface* argb);
    void MakeShadow(Raster& raster, SDL_Surface* argb);
    SDL_Texture* MakeTexture(SDL_Surface* surface);
    void Free(SDL_Texture*& texture);
    void Free(Raster& raster);

    SDL_Renderer* renderer;
    int gpuLimit = 4096;
    int maxTextureSize = 4096;
    int64_t currentFrame = 0;
    int rasterizeCount = 0;
    double rasterizeSeconds = 0;
    int lateRasterizeCount = 0;
    int nearestSizeCount = 0;
    bool holdNewSizes = false;
    bool preparing = false;
    int textureCount = 0;
    std::map<Key, Raster> rasters;
    SDL_Texture* softDot = nullptr;
    SDL_Texture* softStrip = nullptr;
    RasterWorkers workers;
};

}  // namespace varn
