// Draws the scene once a frame through the main camera into the game view of a render target: the
// sprite renderers, particle systems and trails by sorting order and depth, with soft drop shadows
// under the sprites that cast them. Add it before any system that draws over the scene (the UI),
// since it clears the frame. The draw path reuses its buffers: a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/render/GameView.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/TrailRenderer.h"

struct SDL_Texture;
struct SDL_Vertex;

namespace varn {

class Camera;
class Image;
class Component;
class ParticleSystem;
class RenderTarget;
class SpriteRenderer;

class Renderer : public SceneSystem {
public:
    // Shadows fall along this ground direction (away from a light low on the left, in front).
    static constexpr Vector3 kShadowDirection{0.8f, 0, 0.6f};
    static constexpr float kShadowAlpha = 0.38f;
    static constexpr float kShadowLengthPerHeight = 0.55f;  // shadow length per unit of height
    static constexpr float kFlatShadowOffset = 0.12f;       // world units, for things lying down
    static constexpr int64_t kMaxIdleFrames = 600;          // then an unused raster is freed

    explicit Renderer(RenderTarget& target);
    ~Renderer() override;

    void PollInput(Scene& scene) override;  // the target's events; the screen size of its game view
    void Draw(Scene& scene) override;
    void EndFrame(Scene& scene) override;  // the screenshot when due, then presents
    // Rasterises every picture the scene's objects and the resource templates can show, at the
    // main camera's scale, and from then on draws a new size of a picture from a raster of a near
    // size rather than rasterising in the middle of play (until the view changes size).
    void Prepare(Scene& scene) override;

    // Writes a PNG of the first frame shown at or after that many seconds of the scene's clock
    // (unscaled, so a paused game still reaches it).
    void ScreenshotAt(double seconds, std::string file);
    bool ScreenshotPending() const { return screenshot.has_value(); }
    bool ScreenshotWritten() const { return screenshotWritten; }

    SpriteCache& Sprites() { return sprites; }
    TextRenderer& Texts() { return texts; }
    // In the last frame:
    int SpritesDrawn() const { return spritesDrawn; }
    int ParticlesDrawn() const { return particlesDrawn; }
    int TrailsDrawn() const { return trailsDrawn; }

private:
    // The world's projection onto the game view for one frame: both of the camera's projections
    // are affine, so each is an origin and one screen step per world axis (pixels, y up).
    struct Projection {
        Vector3 origin, x, y, z;
        float ppu = 1;
        float viewWidth = 0, viewHeight = 0;
        // A world step seen lying (the true projection) or as part of something standing upright.
        Vector3 FlatStep(Vector3 w) const { return x * w.x + y * w.y + z * w.z; }
        Vector3 UprightStep(Vector3 w) const { return x * w.x + z * w.z + Vector3(0, w.y * ppu, 0); }
        Vector3 Flat(Vector3 w) const { return origin + FlatStep(w); }
        Vector3 Upright(Vector3 w) const { return origin + UprightStep(w); }
    };
    // A particle about to be drawn.
    struct Spot {
        float depth;
        uint32_t index;
        Vector3 centre;  // in the game view, y up
    };
    // Also the order of things at the same place: a streak under its bullet, sparks over their object.
    enum class Kind : uint8_t { Trail, Sprite, Particles };
    struct Item {
        Component* component;
        Kind kind;
        int order;
        float depth;
        uint32_t index;  // collection order, which settles ties
    };
    struct Screenshot {
        double seconds;
        std::string file;
    };

    static Projection ProjectionOf(const Camera& camera);
    void CollectItems(Scene& scene, const Projection& view);
    // A screen's picture hides the whole view (Image::coversScreen) this frame.
    bool FieldCovered(const Scene& scene);
    void DrawSprite(const Projection& view, SpriteRenderer& sprite);
    void DrawShadow(const Projection& view, SpriteRenderer& sprite);
    void DrawParticles(const Projection& view, ParticleSystem& system);
    void DrawTrail(const Projection& view, TrailRenderer& trail);
    void Submit(SDL_Texture* texture, int quads);

    RenderTarget& target;
    SpriteCache sprites;
    TextRenderer texts;
    std::optional<Screenshot> screenshot;
    bool screenshotWritten = false;
    int spritesDrawn = 0;
    int particlesDrawn = 0;
    int trailsDrawn = 0;
    GameView preparedView;  // the view size the pictures were made ready for

    // Kept from frame to frame so that drawing does not allocate.
    std::vector<SpriteRenderer*> foundSprites;
    std::vector<Image*> foundImages;
    std::vector<ParticleSystem*> foundParticles;
    std::vector<TrailRenderer*> foundTrails;
    std::vector<Item> items;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> quadIndices;  // 0 1 2 0 2 3, then the same 4 further on, for as many quads as drawn
    std::vector<Spot> spots;
    std::vector<TrailRenderer::Vertex> trailPoints;
    std::vector<Vector2> trailPath;
    std::vector<float> trailLengths;
};

}  // namespace varn
