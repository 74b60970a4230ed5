// Draws the screen-space UI over the battlefield: canvases by sorting order, each depth first so
// later siblings lie on top; images (plain, or filled along a side or round a sweep) and texts.
// Add it after the scene renderer.
#pragma once

#include "platform/core/SceneSystem.h"

namespace varn {

class GameObject;
class Image;
class Renderer;
class RenderTarget;
class Text;

class UIRenderer : public SceneSystem {
public:
    UIRenderer(Renderer& renderer, RenderTarget& target) : renderer(renderer), target(target) {}
    void Draw(Scene& scene) override;
    // Rasterises every image of every canvas, shown or hidden, at the size it is laid out at, so
    // that a panel opened in play shows at once. After the scene renderer's Prepare.
    void Prepare(Scene& scene) override;
    int GraphicsDrawn() const { return drawn; }  // in the last frame

private:
    void DrawTree(GameObject& obj);
    void PrepareTree(const GameObject& obj);
    void DrawImage(const Image& image);
    void DrawText(const Text& text);

    Renderer& renderer;
    RenderTarget& target;
    int drawn = 0;
    float viewHeight = 0;  // the game view's, for this frame
};

}  // namespace varn
