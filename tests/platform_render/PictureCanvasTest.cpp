/*
 * Draws on small canvases and reads single pixels back, choosing points just inside and just
 * outside a shape's edge. The canvases are first filled with opaque black, so an untouched pixel
 * has a known value. The last test also sends its picture through a PNG file and expects identical
 * pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/PictureCanvas.h"

namespace varn {
namespace {

uint32_t Argb(int r, int g, int b) {
    return 0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

TEST(PictureCanvasTest, ShapesLandOnTheirPixelsCountedFromTheTopLeft) {
    auto canvas = PictureCanvas::Create(64, 48);
    ASSERT_NE(canvas, nullptr);
    canvas->Fill({0, 0, 0, 1});
    // Covers x 2 to 5 and y 3 to 7: (5, 7) is its last pixel and (6, 8) lies just outside.
    canvas->FillRect(2, 3, 4, 5, {1, 0, 0, 1});
    canvas->Disc({40, 10}, 5, {0, 1, 0, 1});
    canvas->Line({0, 40}, {63, 40}, {0, 0, 1, 1}, 3);
    canvas->StrokeRect(20, 20, 10, 10, {1, 1, 1, 1}, 2);
    const auto b = canvas->Pixels();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->At(2, 3), Argb(255, 0, 0));
    EXPECT_EQ(b->At(5, 7), Argb(255, 0, 0));
    EXPECT_EQ(b->At(6, 8), Argb(0, 0, 0));
    EXPECT_EQ(b->At(40, 10), Argb(0, 255, 0));
    EXPECT_EQ(b->At(40, 17), Argb(0, 0, 0));
    EXPECT_EQ(b->At(30, 40), Argb(0, 0, 255));
    EXPECT_EQ(b->At(20, 25), Argb(255, 255, 255));  // the outline
    EXPECT_EQ(b->At(25, 25), Argb(0, 0, 0));        // not its inside
}

TEST(PictureCanvasTest, TranslucentColoursBlendAndClippingHoldsDrawingIn) {
    auto canvas = PictureCanvas::Create(32, 32);
    ASSERT_NE(canvas, nullptr);
    canvas->Fill({0, 0, 0, 1});
    canvas->FillRect(0, 0, 32, 32, {1, 1, 1, 0.5f});
    canvas->Clip(0, 0, 16, 32);
    // The rectangle is 32 wide but the clip stops it at x = 16, so (4, 4) turns red while (20, 4)
    // keeps the grey of half white over black.
    canvas->FillRect(0, 0, 32, 8, {1, 0, 0, 1});
    canvas->ClearClip();
    const auto b = canvas->Pixels();
    ASSERT_TRUE(b);
    const uint32_t grey = b->At(20, 20);
    EXPECT_NEAR(int((grey >> 16) & 0xff), 128, 2);
    EXPECT_EQ(b->At(4, 4), Argb(255, 0, 0));
    EXPECT_EQ(b->At(20, 4), grey);
}

TEST(PictureCanvasTest, ADashedLineLeavesGapsAndTextShows) {
    auto canvas = PictureCanvas::Create(100, 40);
    ASSERT_NE(canvas, nullptr);
    canvas->Fill({0, 0, 0, 1});
    // Dashes and gaps are 10 long: dash 0 to 10, gap 10 to 20, and so on to the gap from 50 to 60.
    // Were the pattern restarted at the corner at x = 50, a dash would cover x = 55.
    canvas->Polyline({{0, 5}, {50, 5}, {99, 5}}, {1, 1, 1, 1}, 2, 10);
    TextRenderer::Style style;
    style.size = 14;
    style.vertical = TextRenderer::VAlign::Top;
    canvas->DrawText("Mg", {10, 20}, style);
    const auto b = canvas->Pixels();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->At(5, 5), Argb(255, 255, 255));  // a dash
    EXPECT_EQ(b->At(15, 5), Argb(0, 0, 0));       // a gap
    EXPECT_EQ(b->At(55, 5), Argb(0, 0, 0));       // the gap runs on past the corner
    EXPECT_EQ(b->At(65, 5), Argb(255, 255, 255));
    bool textDrawn = false;
    // The dashed line at y = 5 is outside this box, so a pixel here that is not black comes from
    // the text.
    for (int y = 20; y < 40; ++y) {
        for (int x = 10; x < 40; ++x) textDrawn = textDrawn || b->At(x, y) != Argb(0, 0, 0);
    }
    EXPECT_TRUE(textDrawn);
    const auto file = std::filesystem::temp_directory_path() / "varn-picture-canvas.png";
    ASSERT_TRUE(canvas->SavePng(file));
    const auto back = Bitmap::LoadPng(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, b->pixels);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace varn
