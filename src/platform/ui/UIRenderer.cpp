/*
 * Draws the scene's canvases through SDL, in screen pixels. Draw collects the outermost canvases,
 * sorts them and walks each object tree, where images become coloured or textured triangles and
 * texts are handed to the text renderer. Images and texts both place themselves by a frame built
 * from their rectangle's corners. Prepare walks such trees too, but only requests sprite rasters
 * at the sizes that drawing will ask for. Draw sets the view height and clears the count before
 * its walk, so DrawImage depends on Draw having set them for the frame.
 */
#include "platform/ui/UIRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace varn {

namespace {

SDL_Color ToSdl(Color c) {
    // Clamping comes first because a value outside 0 to 1 would wrap in the byte: 1.2 would give
    // 306, stored as 50. In range, 0.5 gives 127.5, rounded to 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Alpha multiplies as well, so two half-transparent colours give 0.25.
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A point of the rectangle given as fractions u, v of its width and height (from the lower left).
struct RectFrame {
    // The edges are whole vectors, not unit ones: they carry the rotation, and their lengths are
    // the drawn width and height.
    Vector2 origin, right, up;  // screen pixels: the lower-left corner and the two edges
    Vector2 At(float u, float v) const { return origin + right * u + up * v; }
};

RectFrame FrameOf(const UIRect& rect) {
    const auto c = rect.ScreenCorners();  // bottom-left, top-left, top-right, bottom-right
    return {c[0], c[3] - c[0], c[1] - c[0]};
}

// In a view 720 pixels high, a point at y 700 lands on row 20, and the rectangle's top edge, v 1,
// samples the texture at 0.
SDL_Vertex Vertex(float viewHeight, Vector2 screen, SDL_Color color, float u, float v) {
    // SDL counts rows from the top of the game view; textures have v growing downwards.
    return {{screen.x, viewHeight - screen.y}, color, {u, 1 - v}};
}

}  // namespace

void UIRenderer::Draw(Scene& scene) {
    drawn = 0;
    viewHeight = static_cast<float>(scene.Engine().View().Height());
    // Plain rectangles (backdrops, dimmers) have no texture to carry a blend mode: blend their alpha.
    SDL_SetRenderDrawBlendMode(target.SdlRenderer(), SDL_BLENDMODE_BLEND);
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>()) {
        const Transform* parent = c->GetTransform()->Parent();
        // A canvas inside another is reached by the outer one's walk; listing it here too would
        // draw it twice. Its own sortingOrder therefore has no effect. The search starts at the
        // parent so that the canvas does not find itself.
        if (!parent || !parent->gameObject->GetComponentInParent<Canvas>()) canvases.push_back(c);
    }
    // The sort is stable so that canvases of equal order keep the order in which the scene
    // returned them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) {
        if (c->Enabled()) DrawTree(*c->GetGameObject());
    }
}

void UIRenderer::Prepare(Scene& scene) {
    for (const Canvas* c : scene.FindObjectsOfType<Canvas>(true)) {
        const Transform* parent = c->GetTransform()->Parent();
        // Neither Enabled nor ActiveInHierarchy is tested here or in PrepareTree, unlike in
        // drawing, so hidden panels get their rasters too.
        if (!parent || !parent->gameObject->GetComponentInParent<Canvas>()) PrepareTree(*c->GetGameObject());
    }
    renderer.Sprites().FinishPreparing();
}

void UIRenderer::PrepareTree(const GameObject& obj) {
    for (const Image* image : obj.GetComponents<Image>()) {
        const UIRect* rect = image->Rect();
        if (!image->sprite || !rect) continue;
        const RectFrame f = FrameOf(*rect);
        // The lengths of the edges, not their x and y extents, give the size of a turned
        // rectangle: an edge of (30, 40) is 50 pixels long.
        const float w = std::hypot(f.right.x, f.right.y), h = std::hypot(f.up.x, f.up.y);
        if (w < 1 || h < 1) continue;  // folded away for now: it is made when it unfolds
        renderer.Sprites().Prepare(*image->sprite, std::max(1, int(std::lround(w))),
                                   std::max(1, int(std::lround(h))), false, false);
    }
    for (const Transform* child : obj.transform.Children()) PrepareTree(*child->gameObject);
}

// An object's own graphics are drawn before its children's, so children cover their parent. An
// inactive object ends its whole branch.
void UIRenderer::DrawTree(GameObject& obj) {
    if (!obj.ActiveInHierarchy()) return;
    for (const auto& c : obj.Components()) {
        if (!c->Enabled()) continue;
        // Returning, not continuing, also leaves out the children and the components listed after
        // the joystick.
        if (const auto* stick = dynamic_cast<const Joystick*>(c.get()); stick && !stick->ShowBase()) return;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) DrawImage(*image);
        if (const auto* text = dynamic_cast<const Text*>(c.get())) DrawText(*text);
    }
    for (Transform* child : obj.transform.Children()) DrawTree(*child->gameObject);
}

void UIRenderer::DrawImage(const Image& image) {
    const UIRect* rect = image.Rect();
    if (!rect) return;
    Color tint = image.color;
    if (const auto* button = image.GetComponent<Button>()) tint = Multiply(tint, button->CurrentTint());
    // Tested after the button's tint is applied, so a tint that is fully transparent skips the
    // work as well.
    if (tint.a <= 0) return;
    const SDL_Color color = ToSdl(tint);
    const RectFrame f = FrameOf(*rect);

    SDL_Texture* texture = nullptr;
    if (image.sprite) {
        const float w = std::hypot(f.right.x, f.right.y), h = std::hypot(f.up.x, f.up.y);
        // The sizes are rounded as in PrepareTree, so that the request matches the raster prepared
        // there. The lower bound of 1 matters here: a rectangle 0.3 pixels wide rounds to 0 and is
        // still asked for at 1.
        const auto& raster = renderer.Sprites().Get(*image.sprite, std::max(1, int(std::lround(w))),
                                                    std::max(1, int(std::lround(h))));
        texture = raster.texture;
        // SDL fills geometry without a texture with plain colour, so going on would show a solid
        // block in place of the sprite.
        if (!texture) return;
    }

    std::vector<SDL_Vertex> v;
    std::vector<int> indices;
    // The fractions serve both as the position in the rectangle and as the texture coordinates, so
    // a partial fill crops the picture instead of squeezing it. The two triangles share the
    // diagonal from the first corner to the third.
    auto quad = [&](float u0, float v0, float u1, float v1) {
        const int base = static_cast<int>(v.size());
        v.push_back(Vertex(viewHeight, f.At(u0, v0), color, u0, v0));
        v.push_back(Vertex(viewHeight, f.At(u0, v1), color, u0, v1));
        v.push_back(Vertex(viewHeight, f.At(u1, v1), color, u1, v1));
        v.push_back(Vertex(viewHeight, f.At(u1, v0), color, u1, v0));
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const float amount = math::Clamp01(image.fillAmount);
    if (image.type == Image::Type::Simple || amount >= 1) {
        quad(0, 0, 1, 1);
    } else if (amount <= 0) {
        return;
    } else if (image.fillMethod == Image::FillMethod::Horizontal) {
        // At 0.3, origin 1 covers u from 0.7 to 1, the right-hand side; other origins cover 0 to
        // 0.3.
        image.fillOrigin == 1 ? quad(1 - amount, 0, 1, 1) : quad(0, 0, amount, 1);
    } else if (image.fillMethod == Image::FillMethod::Vertical) {
        // At 0.25, origin 1 covers v from 0.75 to 1, the top; other origins fill from the bottom.
        image.fillOrigin == 1 ? quad(0, 1 - amount, 1, 1) : quad(0, 0, 1, amount);
    } else {
        // A sweep about the centre from the origin side, as a fan of thin slices clipped to the square.
        const float startAngle[] = {-90, 0, 90, 180};  // bottom, right, top, left
        // The clamp keeps an origin outside 0 to 3 from reading past the table.
        const float start = startAngle[std::clamp(image.fillOrigin, 0, 3)] * 3.14159265f / 180;
        // Angles grow anticlockwise because v points up. A quarter, clockwise from the top, runs
        // from 90 degrees down to 0 and covers the upper right.
        const float sweep = amount * 2 * 3.14159265f * (image.fillClockwise ? -1 : 1);
        // A quarter takes 16 slices; 0.01 would take one and is raised to 4.
        const int steps = std::max(4, int(std::ceil(amount * 64)));
        // Index 0 is the centre because no quad has been added on this path.
        const int centre = 0;
        v.push_back(Vertex(viewHeight, f.At(0.5f, 0.5f), color, 0.5f, 0.5f));
        for (int i = 0; i <= steps; ++i) {
            const float a = start + sweep * float(i) / float(steps);
            const float dx = std::cos(a), dy = std::sin(a);
            // At 0 degrees the reach is 0.5 and the point is (1, 0.5). At 45 degrees it is about
            // 0.707, which lands on the corner (1, 1). The larger of the two is at least 0.707, so
            // the division never meets zero.
            const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));  // to the square's edge
            const float u = 0.5f + dx * reach, t = 0.5f + dy * reach;
            v.push_back(Vertex(viewHeight, f.At(u, t), color, u, t));
            // The first rim point only opens the fan; each later one closes a triangle with the
            // one before it.
            if (i > 0) indices.insert(indices.end(), {centre, int(v.size()) - 2, int(v.size()) - 1});
        }
    }
    SDL_RenderGeometry(target.SdlRenderer(), texture, v.data(), int(v.size()), indices.data(),
                       int(indices.size()));
    ++drawn;
}

void UIRenderer::DrawText(const Text& text) {
    const UIRect* rect = text.Rect();
    if (!rect || text.text.empty() || text.color.a <= 0) return;
    TextRenderer::Style style;
    const float scale = rect->ScreenScale();
    // Text does not shrink below 6 pixels: a font size of 20 at scale 0.2 gives 4 and is drawn at
    // 6.
    style.size = std::max(6, int(std::lround(text.fontSize * scale)));
    style.color = text.color;
    style.bold = text.bold;
    // The outline follows the final pixel size: 40 gives 3.2, so 3, while 6 gives 0.48, which is
    // raised to 1.
    style.outline = text.outline ? std::max(1, int(std::lround(style.size * 0.08f))) : 0;
    style.outlineColor = text.outlineColor;
    const int a = static_cast<int>(text.alignment);
    // This relies on the alignment values running row by row from the top left, three to a row: 5
    // is column 2, row 1, the middle of the right side.
    const int column = a % 3, row = a / 3;  // row 0 is the top
    style.horizontal = column == 0
                           ? TextRenderer::HAlign::Left
                           : (column == 1 ? TextRenderer::HAlign::Center : TextRenderer::HAlign::Right);
    style.vertical = row == 0 ? TextRenderer::VAlign::Top
                              : (row == 1 ? TextRenderer::VAlign::Middle : TextRenderer::VAlign::Bottom);
    const RectFrame f = FrameOf(*rect);
    // Rows count down while v counts up, hence the subtraction: value 5 anchors at (1, 0.5). The
    // anchor and the two alignments must agree, or the text would leave its edge.
    const Vector2 anchor = f.At(column * 0.5f, 1 - row * 0.5f);
    renderer.Texts().Draw(text.text, anchor, style);
    ++drawn;
}

}  // namespace varn
