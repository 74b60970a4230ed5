/*
 * Checks text measuring, placing and caching on an offscreen target. Font pixels are not compared
 * exactly: sizes are checked as ratios and positions by the bounds of the bright pixels, each with
 * a tolerance.
 */
#include "platform/render/TextRenderer.h"

#include <gtest/gtest.h>

#include <climits>

#include "RenderTestSupport.h"
#include "platform/render/OffscreenTarget.h"

namespace varn {
namespace {

class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = OffscreenTarget::Create(400, 300);
        ASSERT_TRUE(target);
        texts = std::make_unique<TextRenderer>(target->SdlRenderer());
    }

    // Outlives the text renderer, which is built on its SDL renderer, because members are
    // destroyed in reverse order.
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<TextRenderer> texts;
};

TEST_F(TextRendererTest, MeasureGrowsWithSizeAndOutline) {
    TextRenderer::Style style;
    style.size = 32;
    const Vector2 small = texts->Measure("Mission 1", style);
    // Also guards the division by this width below.
    ASSERT_GT(small.x, 50);
    EXPECT_GE(small.y, 32);
    style.size = 64;
    const Vector2 big = texts->Measure("Mission 1", style);
    EXPECT_NEAR(big.x / small.x, 2.0f, 0.15f);
    style.outline = 3;
    const Vector2 outlined = texts->Measure("Mission 1", style);
    // An outline of 3 px is added on both sides, so each dimension grows by 6.
    EXPECT_NEAR(outlined.x, big.x + 6, 1);
    EXPECT_NEAR(outlined.y, big.y + 6, 1);
    EXPECT_EQ(texts->Measure("", style).x, 0);
    EXPECT_GT(texts->Measure("two\nlines", style).y, outlined.y * 1.6f);
}

TEST_F(TextRendererTest, DrawnTextSitsAroundItsAnchor) {
    TextRenderer::Style style;
    style.size = 40;
    style.horizontal = TextRenderer::HAlign::Center;
    style.vertical = TextRenderer::VAlign::Middle;
    texts->Draw("VARN", {200, 100}, style);  // 100 px above the bottom
    const auto b = target->ReadPixels();
    ASSERT_TRUE(b);
    // Inverted bounds that the first bright pixel replaces; if there is none, maxX stays -1 and
    // the assertion after the loop reports it.
    int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
    for (int y = 0; y < b->height; ++y) {
        for (int x = 0; x < b->width; ++x) {
            if (test::Brightness(b->At(x, y)) < 600) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    ASSERT_GE(maxX, 0) << "nothing drawn";
    EXPECT_NEAR((minX + maxX) / 2.0, 200, 3);
    // Anchors count y from the bottom and bitmap rows from the top, so y 100 is row 200.
    EXPECT_NEAR((minY + maxY) / 2.0, 300 - 100, 6);
}

TEST_F(TextRendererTest, TextsAreCachedWhileUsed) {
    TextRenderer::Style style;
    texts->SetFrame(1);
    texts->Draw("Coins 10", {0, 0}, style);
    // Position is no part of what identifies a cached text, so this reuses the first entry.
    texts->Draw("Coins 10", {50, 50}, style);
    EXPECT_EQ(texts->CachedCount(), 1u);
    style.color = {1, 0, 0, 1};  // colour is applied when drawn, not baked in
    texts->Draw("Coins 10", {50, 50}, style);
    EXPECT_EQ(texts->CachedCount(), 1u);
    texts->Draw("Coins 11", {0, 0}, style);
    EXPECT_EQ(texts->CachedCount(), 2u);
    // Both texts were last used in frame 1, so they are 999 frames idle, past the 600 allowed.
    texts->Trim(1000, 600);
    EXPECT_EQ(texts->CachedCount(), 0u);
}

}  // namespace
}  // namespace varn
