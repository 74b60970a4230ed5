// A picture drawn in memory for the tools (a stage's layout): filled and outlined shapes, lines,
// text and sprites, in pixels from the top left, then written to PNG. Drawn by SDL's software
// renderer; colours blend by their alpha.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextRenderer.h"

namespace varn {

class OffscreenTarget;
class SpriteCache;

class PictureCanvas {
public:
    // Null, with an error logged, when SDL cannot make the picture.
    static std::unique_ptr<PictureCanvas> Create(int width, int height);
    PictureCanvas(const PictureCanvas&) = delete;
    PictureCanvas& operator=(const PictureCanvas&) = delete;
    ~PictureCanvas();

    int Width() const { return width; }
    int Height() const { return height; }

    void Fill(Color c);
    // Later drawing stays inside the rectangle, until ClearClip.
    void Clip(float x, float y, float w, float h);
    void ClearClip();
    void FillRect(float x, float y, float w, float h, Color c);
    void StrokeRect(float x, float y, float w, float h, Color c, float thickness = 1);
    // A straight stroke of that width between two points.
    void Line(Vector2 a, Vector2 b, Color c, float width = 1);
    // A line through the points, dashed when dash > 0 (pixels drawn, then as many left out).
    void Polyline(const std::vector<Vector2>& points, Color c, float width = 1, float dash = 0);
    void Disc(Vector2 centre, float radius, Color c);
    void Ring(Vector2 centre, float radius, Color c, float thickness = 1);
    // A convex polygon, its corners in order.
    void FillPolygon(const std::vector<Vector2>& corners, Color c);
    // The sprite stretched over the rectangle, turned by degrees (clockwise) about its centre.
    void DrawSprite(const Sprite& sprite, float x, float y, float w, float h, float degrees = 0,
                    Color tint = Color::White());
    // Text with its anchor where the style's alignment says; `at` counts from the top left (a top
    // alignment hangs the text below the point).
    void DrawText(std::string_view text, Vector2 at, const TextRenderer::Style& style);
    Vector2 MeasureText(std::string_view text, const TextRenderer::Style& style);

    std::optional<Bitmap> Pixels() const;
    // False, with an error naming the file, when it cannot be written.
    bool SavePng(const std::filesystem::path& file) const;

private:
    PictureCanvas() = default;
    void Geometry(const std::vector<Vector2>& points, const std::vector<int>& indices, Color c);

    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<TextRenderer> texts;
    int width = 0, height = 0;
};

}  // namespace varn
