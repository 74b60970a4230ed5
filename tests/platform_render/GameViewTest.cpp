#include "platform/render/GameView.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

struct FitCase {
    int windowWidth, windowHeight;
    GameView expected;
};

TEST(GameViewTest, WideWindowsGetACentredPortraitView) {
    const FitCase cases[] = {
        {540, 960, {0, 0, 540, 960}},      // the default window: the whole of it
        {1080, 1920, {0, 0, 1080, 1920}},  // HiDPI pixels of the same
        {540, 1200, {0, 0, 540, 1200}},    // narrower than 9:16: the whole window
        {900, 1600, {0, 0, 900, 1600}},    // exactly 9:16: no bars from rounding
        {1200, 800, {375, 0, 450, 800}},   // landscape: bars left and right
        {1920, 1080, {656, 0, 608, 1080}},
        {901, 1600, {0, 0, 900, 1600}},  // one pixel too wide: a one-pixel bar
        {0, 0, {0, 0, 1, 1}},            // a minimised window never gives an empty view
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        EXPECT_EQ(GameView::Fit(c.windowWidth, c.windowHeight), c.expected);
    }
}

TEST(GameViewTest, ViewKeepsNineBySixteenWithinAPixel) {
    for (int w = 600; w <= 3000; w += 137) {
        const GameView v = GameView::Fit(w, 1000);
        EXPECT_NEAR(v.width / double(v.height), 9.0 / 16.0, 1.0 / v.height);
        EXPECT_NEAR(v.x * 2 + v.width, w, 1);
    }
}

}  // namespace
}  // namespace varn
