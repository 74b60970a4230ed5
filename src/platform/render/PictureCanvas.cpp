/*
 * Draws shapes, sprites and text into a picture in memory, with y running down from the top.
 * Shapes other than rectangles become triangles that pass through Geometry, while sprites and text
 * go through caches bound to the same renderer. That renderer is kept in blend mode between calls,
 * which the translucent colours rely on. Pixels and SavePng read back what has been drawn so far.
 */
#include "platform/render/PictureCanvas.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/OffscreenTarget.h"
#include "platform/render/SpriteCache.h"

namespace varn {

namespace {

constexpr int kCircleSegments = 32;

// Out-of-range channels are clamped before rounding, or they would wrap in eight bits; 0.5 becomes
// 127.5 and so 128.
SDL_Color ToSdl(Color c) {
    const auto channel = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace

std::unique_ptr<PictureCanvas> PictureCanvas::Create(int width, int height) {
    std::unique_ptr<OffscreenTarget> target = OffscreenTarget::Create(width, height);
    if (!target) return nullptr;
    std::unique_ptr<PictureCanvas> canvas(new PictureCanvas());
    SDL_SetRenderDrawBlendMode(target->SdlRenderer(), SDL_BLENDMODE_BLEND);
    canvas->sprites = std::make_unique<SpriteCache>(target->SdlRenderer());
    canvas->texts = std::make_unique<TextRenderer>(target->SdlRenderer());
    // The caches above hold the bare renderer pointer; moving the owner leaves the renderer where
    // it is, so they stay valid.
    canvas->target = std::move(target);
    canvas->width = width;
    canvas->height = height;
    return canvas;
}

// The caches hold textures of the renderer: they go first.
PictureCanvas::~PictureCanvas() {
    texts.reset();
    sprites.reset();
}

void PictureCanvas::Fill(Color c) {
    SDL_Renderer* r = target->SdlRenderer();
    const SDL_Color s = ToSdl(c);
    // Replaces the old pixels, alpha included, even under a clip, as SDL_RenderClear ignores the
    // clip rectangle. Blending must be back on afterwards for the other draws.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, s.r, s.g, s.b, s.a);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void PictureCanvas::Clip(float x, float y, float w, float h) {
    const SDL_Rect rect{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                        static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
    // The clip holds for later draws until ClearClip or another Clip; a new one replaces the old
    // rather than narrowing it.
    SDL_RenderSetClipRect(target->SdlRenderer(), &rect);
}

void PictureCanvas::ClearClip() {
    SDL_RenderSetClipRect(target->SdlRenderer(), nullptr);
}

void PictureCanvas::FillRect(float x, float y, float w, float h, Color c) {
    SDL_Renderer* r = target->SdlRenderer();
    const SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(r, s.r, s.g, s.b, s.a);
    const SDL_FRect rect{x, y, w, h};
    SDL_RenderFillRectF(r, &rect);
}

void PictureCanvas::StrokeRect(float x, float y, float w, float h, Color c, float thickness) {
    FillRect(x, y, w, thickness, c);
    FillRect(x, y + h - thickness, w, thickness, c);
    // The sides fit between the top and bottom bars so that no corner is drawn twice, which would
    // show in a translucent colour. With h 10 and thickness 2 they are 6 high.
    FillRect(x, y + thickness, thickness, h - 2 * thickness, c);
    FillRect(x + w - thickness, y + thickness, thickness, h - 2 * thickness, c);
}

void PictureCanvas::Geometry(const std::vector<Vector2>& points, const std::vector<int>& indices, Color c) {
    const SDL_Color color = ToSdl(c);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(points.size());
    for (const Vector2& p : points) vertices.push_back({{p.x, p.y}, color, {0, 0}});
    // Each three indices make one triangle; with no texture, the vertex colour alone fills it.
    SDL_RenderGeometry(target->SdlRenderer(), nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void PictureCanvas::Line(Vector2 a, Vector2 b, Color c, float width) {
    const Vector2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A line without length has no direction, and the division below would fail.
    if (length <= 0) return;
    // Half the width, at right angles to the line: from (0,0) to (10,0) with width 2, side is
    // (0,1) and the quad spans y -1 to 1.
    const Vector2 side{-d.y / length * width * 0.5f, d.x / length * width * 0.5f};
    Geometry({a + side, b + side, b - side, a - side}, {0, 1, 2, 0, 2, 3}, c);
}

void PictureCanvas::Polyline(const std::vector<Vector2>& points, Color c, float width, float dash) {
    constexpr float kTiny = 1e-3f;
    // Kept across corners so the pattern runs on along the whole path: with dash 4 and two
    // segments of 6, the first draws 4 and leaves 2 blank, the second leaves 2 more blank and
    // draws 4.
    float phase = 0;  // distance into the current period of a dash and a gap
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2 a = points[i];
        const Vector2 d = points[i + 1] - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length < kTiny) continue;
        if (dash <= 0) {
            Line(a, points[i + 1], c, width);
            Disc(points[i + 1], width * 0.5f, c);  // round joins
            continue;
        }
        for (float s = 0; length - s > kTiny;) {
            const bool drawn = phase < dash;
            const float step = std::min((drawn ? dash : 2 * dash) - phase, length - s);
            if (drawn) Line(a + d * (s / length), a + d * ((s + step) / length), c, width);
            s += step;
            phase += step;
            // Snaps to the border when float sums fall a hair short of it; otherwise the next step
            // would be a sliver of the dash or gap just finished.
            if (phase >= 2 * dash - kTiny)
                phase = 0;
            else if (drawn && phase >= dash - kTiny)
                phase = dash;
        }
    }
}

void PictureCanvas::Disc(Vector2 centre, float radius, Color c) {
    std::vector<Vector2> points{centre};
    std::vector<int> indices;
    // The last rim point repeats the first to close the circle. Rim point i sits at index i + 1,
    // after the centre, so each triangle joins the centre to rim points i - 1 and i.
    for (int i = 0; i <= kCircleSegments; ++i) {
        const float a = 2 * kPi * float(i) / kCircleSegments;
        points.push_back(centre + Vector2(std::cos(a), std::sin(a)) * radius);
        if (i > 0) indices.insert(indices.end(), {0, i, i + 1});
    }
    Geometry(points, indices, c);
}

void PictureCanvas::Ring(Vector2 centre, float radius, Color c, float thickness) {
    std::vector<Vector2> points;
    std::vector<int> indices;
    for (int i = 0; i <= kCircleSegments; ++i) {
        const float a = 2 * kPi * float(i) / kCircleSegments;
        const Vector2 dir(std::cos(a), std::sin(a));
        points.push_back(centre + dir * radius);
        // Outer points have even indices and inner ones odd, and the thickness grows inwards from
        // radius. Each step joins the newest pair to the one before with two triangles: 0, 1, 2
        // and 1, 3, 2 for the first.
        points.push_back(centre + dir * (radius - thickness));
        if (i > 0) {
            const int k = 2 * i;
            indices.insert(indices.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
        }
    }
    Geometry(points, indices, c);
}

void PictureCanvas::FillPolygon(const std::vector<Vector2>& corners, Color c) {
    std::vector<int> indices;
    // A fan from the first corner, so the outline should be convex: five corners give three
    // triangles.
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    Geometry(corners, indices, c);
}

void PictureCanvas::DrawSprite(const Sprite& sprite, float x, float y, float w, float h, float degrees,
                               Color tint) {
    // The raster is asked for in whole pixels, at least one each way, while the rectangle drawn
    // keeps its fractions.
    const int pw = std::max(1, static_cast<int>(std::lround(w)));
    const int ph = std::max(1, static_cast<int>(std::lround(h)));
    const SpriteCache::Raster& raster = sprites->Get(sprite, pw, ph);
    if (!raster.texture) return;
    const SDL_Color t = ToSdl(tint);
    SDL_SetTextureColorMod(raster.texture, t.r, t.g, t.b);
    SDL_SetTextureAlphaMod(raster.texture, t.a);
    const SDL_FRect rect{x, y, w, h};
    // Without a given centre, SDL turns the picture clockwise about the middle of the rectangle.
    SDL_RenderCopyExF(target->SdlRenderer(), raster.texture, nullptr, &rect, degrees, nullptr, SDL_FLIP_NONE);
    // The texture belongs to the cache and may be drawn again, so the tint must not stay on it.
    SDL_SetTextureColorMod(raster.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(raster.texture, 255);
}

void PictureCanvas::DrawText(std::string_view text, Vector2 at, const TextRenderer::Style& style) {
    // The text renderer gets y counted from the bottom: on a canvas 200 high, 30 becomes 170.
    texts->Draw(text, {at.x, float(height) - at.y}, style);
}

Vector2 PictureCanvas::MeasureText(std::string_view text, const TextRenderer::Style& style) {
    return texts->Measure(text, style);
}

std::optional<Bitmap> PictureCanvas::Pixels() const {
    return target->ReadPixels();
}

bool PictureCanvas::SavePng(const std::filesystem::path& file) const {
    const std::optional<Bitmap> pixels = Pixels();
    // A failed read returns false before any file is touched.
    return pixels && pixels->SavePng(file);
}

}  // namespace varn
