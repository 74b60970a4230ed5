// Draws the scene once a frame through the main camera into the game view of a render target: the
// sprite renderers by sorting order and depth, with soft drop shadows under the sprites that cast
// them. Add it before any system that draws over the scene (the UI), since it clears the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextRenderer.h"

namespace varn {

class Camera;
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

    // Writes a PNG of the first frame shown at or after that many seconds of the scene's clock
    // (unscaled, so a paused game still reaches it).
    void ScreenshotAt(double seconds, std::string file);
    bool ScreenshotPending() const { return screenshot.has_value(); }
    bool ScreenshotWritten() const { return screenshotWritten; }

    SpriteCache& Sprites() { return sprites; }
    TextRenderer& Texts() { return texts; }
    int SpritesDrawn() const { return spritesDrawn; }  // in the last frame

private:
    struct Item {
        SpriteRenderer* sprite;
        float depth;
    };
    struct Screenshot {
        double seconds;
        std::string file;
    };

    std::vector<Item> CollectSprites(Scene& scene, const Camera& camera) const;
    void DrawSprite(const Camera& camera, SpriteRenderer& sprite);
    void DrawShadow(const Camera& camera, SpriteRenderer& sprite);

    RenderTarget& target;
    SpriteCache sprites;
    TextRenderer texts;
    std::optional<Screenshot> screenshot;
    bool screenshotWritten = false;
    int spritesDrawn = 0;
};

}  // namespace varn
