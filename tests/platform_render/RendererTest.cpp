/*
 * Renders headless frames and checks them by pixel colour and by the renderer's own counters. A
 * test adds sprites through the fixture, runs a frame with Frame(), then looks up world points
 * with At(), which projects them through the same camera the renderer used. The counters tell what
 * pixels cannot, such as whether a hidden sprite was skipped or merely covered.
 */
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "RenderFixture.h"
#include "platform/core/EngineContext.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"

namespace varn {
namespace {

using test::kGreen;
using test::kRed;

class RendererTest : public test::RenderFixture {};

TEST_F(RendererTest, SpriteLyingOnTheGroundIsDrawnWhereTheCameraSeesIt) {
    Add("Red", {2, 0, 12}, true);
    const Bitmap b = Frame();
    EXPECT_EQ(At(b, {2, 0, 12}), kRed);
    EXPECT_EQ(At(b, {2.4f, 0, 12.4f}), kRed);
    EXPECT_EQ(test::ToRgb(At(b, {2.7f, 0, 12})).r, 204);  // the background beside it
    EXPECT_EQ(renderer->SpritesDrawn(), 1);
}

TEST_F(RendererTest, GroundSpritesAreForeshortenedAndUprightOnesStandAtFullHeight) {
    // Both pictures are 1 x 2 units; the lying one spans 2 units of ground depth, seen at 60°.
    Add("Tall", {-3, 0, 12}, true);
    Add("Tall", {3, 1, 12}, false);
    const Bitmap b = Frame();
    const float ppu = camera->PixelsPerUnit();
    const Vector3 lyingFoot = camera->WorldToScreen({-3, 0, 11});
    const Vector3 standingFoot = camera->WorldToScreen({3, 0, 12});
    auto pixelAbove = [&](Vector3 foot, float pixels) {
        return b.At(int(foot.x), b.height - 1 - int(foot.y + pixels));
    };
    // At a pitch of 60° the 2 units of ground depth take 2 x sin 60°, about 1.73 units of screen
    // height, against the full 2 of the standing picture. Testing 3 pixels either side of the top
    // edge leaves room for smoothing and rounding.
    const float lyingHeight = 2 * std::sin(Camera::kDefaultPitch * kDeg2Rad) * ppu;
    EXPECT_EQ(pixelAbove(lyingFoot, lyingHeight - 3), kRed);
    EXPECT_NE(pixelAbove(lyingFoot, lyingHeight + 3), kRed);
    EXPECT_EQ(pixelAbove(standingFoot, 2 * ppu - 3), kRed);
    EXPECT_NE(pixelAbove(standingFoot, 2 * ppu + 3), kRed);
}

TEST_F(RendererTest, HigherSortingOrderDrawsOverAndNearerDrawsOverFarther) {
    // In both pairs the sprite expected on top is created first, so drawing in creation order
    // would fail the test. The second green square reaches from z = 11.8 to 12.8 and the red one
    // only to 12.5, which leaves green in sight at 12.7.
    Add("Green", {-3, 0, 12}, true, 1);
    Add("Red", {-3, 0, 12}, true, 0);
    Add("Red", {3, 0, 12}, true, 0);
    Add("Green", {3, 0, 12.3f}, true, 0);  // farther, same order: under the red one
    const Bitmap b = Frame();
    EXPECT_EQ(At(b, {-3, 0, 12}), kGreen);
    EXPECT_EQ(At(b, {3, 0, 12}), kRed);
    EXPECT_EQ(At(b, {3, 0, 12.7f}), kGreen);
}

TEST_F(RendererTest, ColourAndAlphaTintTheSprite) {
    Add("Red", {-3, 0, 12}, true)->color = {1, 1, 1, 0.5f};
    Add("Red", {3, 0, 12}, true)->color = {0.5f, 1, 1, 1};
    Add("Green", {0, 0, 20}, true)->color = {1, 1, 1, 0};  // invisible: not drawn at all
    const Bitmap b = Frame();
    // Half red over the 204 background gives (255 + 204) / 2, about 229, in red and 204 / 2 = 102
    // in green, where the sprite itself has none.
    const test::Rgb half = test::ToRgb(At(b, {-3, 0, 12}));
    EXPECT_NEAR(half.r, (255 + 204) / 2, 3);
    EXPECT_NEAR(half.g, 204 / 2, 3);
    EXPECT_NEAR(test::ToRgb(At(b, {3, 0, 12})).r, 128, 2);
    EXPECT_EQ(renderer->SpritesDrawn(), 2);
}

TEST_F(RendererTest, ShadowsFallAlongTheLightOnly) {
    Add("Red", {-3, 0, 12}, true, 0, true);
    Add("Tall", {3, 1, 12}, false, 0, true);
    const Bitmap b = Frame();
    // An empty patch of ground gives the reference brightness. The lying square covers x from -3.5
    // to -2.5, so -2.45 is just past its right edge, where the shadow falls, and -3.7 is past its
    // left, where none may.
    const int background = test::Brightness(At(b, {0, 0, 20}));
    // Beside the lying square, on the side the light throws its shadow to, and on the other side.
    EXPECT_LT(test::Brightness(At(b, {-2.45f, 0, 12})), background - 40);
    EXPECT_EQ(test::Brightness(At(b, {-3.7f, 0, 12})), background);
    // The upright picture's shadow: the point that lies 1.6 units up its middle, laid on the ground.
    const Vector3 laid = Vector3(3, 0, 12) +
                         Renderer::kShadowDirection.Normalized() * (1.6f * Renderer::kShadowLengthPerHeight);
    EXPECT_LT(test::Brightness(At(b, laid)), background - 60);
    EXPECT_EQ(test::Brightness(At(b, {2.2f, 0, 12})), background);
}

TEST_F(RendererTest, MissingSpriteDrawsTheMagentaPlaceholder) {
    Add("Nowhere/Missing", {0, 0, 12}, true);
    const Bitmap b = Frame();
    const Vector3 centre = camera->WorldToScreen({0, 0, 12});
    int magenta = 0;
    // Counting over a 31 x 31 pixel block asks only that a fair part of it is magenta, so the test
    // does not depend on the placeholder's exact design.
    for (int dy = -15; dy <= 15; ++dy) {
        for (int dx = -15; dx <= 15; ++dx) {
            const test::Rgb c = test::ToRgb(b.At(int(centre.x) + dx, b.height - 1 - int(centre.y) + dy));
            if (c.r > 200 && c.g < 60 && c.b > 200) ++magenta;
        }
    }
    EXPECT_GT(magenta, 100);
}

TEST_F(RendererTest, SpritesOffScreenAreNotDrawnNorRasterised) {
    Add("Red", {0, 0, 12}, true);
    Add("Green", {30, 0, 12}, true);
    // The green squares are out of view in two ways, one to the side and one behind the lower
    // edge. Neither may leave a raster, so the count stays at the red one's.
    Add("Green", {0, 0, -60}, true);
    Frame();
    EXPECT_EQ(renderer->SpritesDrawn(), 1);
    EXPECT_EQ(renderer->Sprites().RasterCount(), 1u);
}

TEST_F(RendererTest, WideOutputShowsThePortraitViewBetweenBars) {
    // Replaces the scene, target, renderer and camera made by SetUp. A height of 800 gives a 9:16
    // view 450 wide, leaving bars of (1200 - 450) / 2 = 375 pixels. The view thus covers x from
    // 375 to 824, and the points below sit close to both sides of its edges.
    Open(1200, 800);
    const Bitmap b = Frame();
    EXPECT_EQ(scene->Engine().View().Width(), 450);
    EXPECT_EQ(scene->Engine().View().Height(), 800);
    EXPECT_EQ(b.At(10, 400) & 0xffffffu, 0u);
    EXPECT_EQ(b.At(1190, 400) & 0xffffffu, 0u);
    EXPECT_EQ(test::ToRgb(b.At(376, 400)).r, 204);
    EXPECT_EQ(test::ToRgb(b.At(823, 400)).r, 204);
    EXPECT_EQ(b.At(826, 400) & 0xffffffu, 0u);
}

TEST_F(RendererTest, ScreenshotIsWrittenOnceItsTimeHasCome) {
    Add("Red", {0, 0, 12}, true);
    const auto file = resources.root / "shot.png";
    // Frames last 1/60 s, so the third one is the first to reach 0.05 s.
    renderer->ScreenshotAt(0.05, file.string());
    scene->RunFrames(2);  // 2/60 s: not yet
    EXPECT_TRUE(renderer->ScreenshotPending());
    EXPECT_FALSE(std::filesystem::exists(file));
    scene->RunFrames(1);
    EXPECT_TRUE(renderer->ScreenshotWritten());
    const auto shot = Bitmap::LoadPng(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->height, 960);
    EXPECT_FALSE(shot->IsUniform());
}

TEST_F(RendererTest, NoCameraDrawsOnlyTheBackground) {
    // The fixture's camera pointer must not be used after this, which rules out At(); the whole
    // picture is checked for a single colour instead.
    scene->Destroy(camera->GetGameObject());
    scene->RunFrames(1);
    Add("Red", {0, 0, 12}, true);
    const Bitmap b = Frame();
    EXPECT_TRUE(b.IsUniform());
    EXPECT_EQ(renderer->SpritesDrawn(), 0);
}

TEST_F(RendererTest, AnOpaqueScreenOverTheViewHidesTheFieldUntilItFadesOrGoes) {
    Add("Red", {0, 0, 12}, true);
    auto* cover = scene->CreateObject("HomeScreen")->AddComponent<Image>();
    cover->coversScreen = true;
    // The raster count can be zero only in this first frame: once the field has been seen, its
    // raster is kept for a while. The steps after it lift one condition at a time: full opacity,
    // an active object, then coversScreen.
    Frame();
    EXPECT_EQ(renderer->SpritesDrawn(), 0);
    EXPECT_EQ(renderer->Sprites().RasterCount(), 0u) << "nothing under it is rasterised";

    cover->color.a = 0.5f;  // fading out: the field shows through
    Frame();
    EXPECT_EQ(renderer->SpritesDrawn(), 1);
    cover->color.a = 1;
    cover->GetGameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(renderer->SpritesDrawn(), 1);
    cover->GetGameObject()->SetActive(true);
    cover->coversScreen = false;  // a picture that leaves the field in sight
    Frame();
    EXPECT_EQ(renderer->SpritesDrawn(), 1);
}

}  // namespace
}  // namespace varn
