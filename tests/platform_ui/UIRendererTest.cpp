/*
 * Draws UI graphics into a small offscreen target and checks the result by reading single pixels
 * back. A fixture builds a scene with a renderer, a UI renderer and a canvas; its tests hang
 * images under that canvas, and each pixel query runs a frame first, so it sees the latest
 * changes. The last test builds its own scene and checks the overlay's text lines, not pixels.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DevOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIRenderer.h"

using namespace varn;

namespace {

// A 108x192 view: a tenth of the canvas's reference size, so a reference pixel is 0.1 pixels.
class UIRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = OffscreenTarget::Create(108, 192);
        ASSERT_NE(target, nullptr);
        renderer = &scene.AddSystem<Renderer>(*target);
        ui = &scene.AddSystem<UIRenderer>(*renderer, *target);
        GameObject* c = scene.CreateObject("Canvas");
        c->AddComponent<Canvas>();
        c->AddComponent<UIRect>();
        canvas = c;
    }
    // With sizeDelta zero the image fills exactly the area between its anchors: {0, 0} to {0.5,
    // 0.5} covers x 0 to 54 and y 0 to 96.
    Image* AddImage(Vector2 anchorMin, Vector2 anchorMax, Color color) {
        GameObject* o = scene.CreateObject("Image", &canvas->transform);
        auto* r = o->AddComponent<UIRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->sizeDelta = {0, 0};
        auto* image = o->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Bitmap rows count from the top and the tests' y from the bottom, so y 20 reads row 171. The
    // mask keeps 24 bits; 0xdeadbeef needs more, so a failed read equals no colour.
    uint32_t Pixel(int x, int yFromBottom) {
        scene.RunFrames(1);
        auto bitmap = target->ReadPixels();
        return bitmap ? bitmap->At(x, bitmap->height - 1 - yFromBottom) & 0xffffff : 0xdeadbeef;
    }

    Scene scene;
    std::unique_ptr<OffscreenTarget> target;
    Renderer* renderer = nullptr;
    UIRenderer* ui = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(UIRendererTest, ImagesFillTheirRectanglesAndLaterSiblingsLieOnTop) {
    AddImage({0, 0}, {0.5f, 0.5f}, {1, 0, 0, 1});       // lower-left quarter red
    AddImage({0.25f, 0}, {0.5f, 0.25f}, {0, 0, 1, 1});  // a blue patch over part of it
    EXPECT_EQ(Pixel(10, 60), 0xff0000u);
    EXPECT_EQ(Pixel(40, 20), 0x0000ffu);
    EXPECT_NE(Pixel(80, 150), 0xff0000u);
    // Three frames have run by now, so 2 shows that the count covers one frame and not the whole
    // run.
    EXPECT_EQ(ui->GraphicsDrawn(), 2);
}

TEST_F(UIRendererTest, FilledImagesShowOnlyTheirPart) {
    struct Case {
        Image::FillMethod method;
        int origin;
        int xShown, yShown, xHidden, yHidden;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 20, 96, 80, 96},
        {Image::FillMethod::Horizontal, 1, 80, 96, 20, 96},
        {Image::FillMethod::Vertical, 0, 54, 40, 54, 150},
        {Image::FillMethod::Radial360, 2, 80, 150, 20, 150},  // half, clockwise from the top: the right side
    };
    Image* image = AddImage({0, 0}, {1, 1}, {0, 1, 0, 1});
    image->type = Image::Type::Filled;
    image->fillAmount = 0.5f;
    // Horizontal from origin 0 at half fill covers x 0 to 54, so x 20 shows and x 80 does not;
    // origin 1 swaps them.
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        EXPECT_EQ(Pixel(c.xShown, c.yShown), 0x00ff00u) << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_NE(Pixel(c.xHidden, c.yHidden), 0x00ff00u) << static_cast<int>(c.method) << "/" << c.origin;
    }
}

TEST_F(UIRendererTest, InactiveAndTransparentGraphicsAreNotDrawn) {
    Image* image = AddImage({0, 0}, {1, 1}, {1, 0, 0, 1});
    image->GetGameObject()->SetActive(false);
    EXPECT_NE(Pixel(50, 50), 0xff0000u);
    image->GetGameObject()->SetActive(true);
    image->color.a = 0;
    EXPECT_NE(Pixel(50, 50), 0xff0000u);
    // The image is active again here, so zero alpha alone keeps it out of the count.
    EXPECT_EQ(ui->GraphicsDrawn(), 0);
}

}  // namespace

namespace {

TEST(DevOverlayTest, ShowsFrameObjectsRoutinesAndTheGamesLines) {
    auto target = OffscreenTarget::Create(108, 192);
    ASSERT_NE(target, nullptr);
    Scene scene;
    Renderer& renderer = scene.AddSystem<Renderer>(*target);
    DevOverlay& overlay = scene.AddSystem<DevOverlay>(renderer);
    overlay.AddLine([] { return std::string("pool blood 4"); });
    scene.CreateObject("a");
    scene.RunFrames(2);
    const auto lines = overlay.Lines(scene);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("ms"), std::string::npos);
    EXPECT_EQ(lines[1], "objects 1  routines 0");
    EXPECT_EQ(lines[2], "pool blood 4");
}

}  // namespace
