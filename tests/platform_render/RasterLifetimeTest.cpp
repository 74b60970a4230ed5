// Over many frames the renderer's rasters stay bounded: what is no longer drawn is freed with all of
// its textures (strips and shadows included), whatever comes and goes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/core/EngineContext.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

class RasterLifetimeTest : public test::RenderFixture {};

TEST_F(RasterLifetimeTest, PicturesThatComeAndGoAreFreedWithTheirTexturesAndTheRestStays) {
    Open(270, 480);
    renderer->Sprites().SetMaxTextureSize(64);  // the big picture goes in strips
    resources.WriteBox("Big.svg", 256, 1024, "#6b7d3a");
    Add("Big", {0, 0, 14}, true);
    Add("Tall", {2, 1, 12}, false, 1, true);
    GameObject* fx = scene->CreateObject("Effects");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->sprite = Sprite::Load(test::TestEngine().Resources(), "Red");
    ps->emissionRate = 30;
    auto* trail = fx->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    SpriteRenderer* churn = Add("Red", {-3, 0, 16}, true);
    const std::string box =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"><rect width=\"64\" "
        "height=\"64\" "
        "fill=\"#8c3b2e\"/></svg>";
    const std::vector<unsigned char> bytes(box.begin(), box.end());

    size_t most = 0;
    const int frames = 1500;
    for (int frame = 0; frame < frames; ++frame) {
        // A picture never seen before each frame, effects on the move, and the camera zooming.
        churn->sprite = Sprite::FromBytes("Churn" + std::to_string(frame), bytes);
        fx->transform.SetPosition({-2 + std::sin(frame * 0.1f), 0, 12 + std::cos(frame * 0.1f)});
        camera->orthoSize = 13.3f + 3 * std::sin(frame * 0.01f);
        scene->RunFrames(1);
        most = std::max(most, renderer->Sprites().RasterCount());
    }
    // A raster lives its idle time, and until the next trim.
    EXPECT_GT(most, size_t(Renderer::kMaxIdleFrames));
    EXPECT_LE(most, size_t(Renderer::kMaxIdleFrames + 60 + 30));

    churn->GetGameObject()->SetActive(false);
    scene->RunFrames(int(Renderer::kMaxIdleFrames) + 61);
    // What is still drawn, each at the size it is drawn at now: the big picture, the tall one, the
    // particles'.
    EXPECT_EQ(renderer->Sprites().RasterCount(), 3u);
    EXPECT_GT(renderer->Sprites().TextureCount(), 8);  // strips, a shadow, the trail's soft strip
    renderer->Sprites().Trim(scene->time.frameCount + 1, 0);
    EXPECT_EQ(renderer->Sprites().RasterCount(), 0u);
    EXPECT_EQ(renderer->Sprites().TextureCount(), 1);  // the soft strip, made once and kept
}

}  // namespace
}  // namespace varn
