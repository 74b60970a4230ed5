// The effects fixture scene (the one to look at with `varn play --scene`) loads without a complaint
// and draws every kind of effect it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

TEST(EffectsSceneTest, LoadsAndDrawsItsParticlesAndTrails) {
    std::vector<std::string> complaints;
    Log::SetListener([&](LogLevel level, std::string_view line) {
        if (level != LogLevel::Info) complaints.emplace_back(line);
    });
    auto target = OffscreenTarget::Create(540, 960);
    ASSERT_TRUE(target);
    {
        Scene scene;
        Renderer& renderer = scene.AddSystem<Renderer>(*target);
        test::TestEngine().Resources().LoadScene(VARN_SOURCE_DIR "/tests/fixtures/scenes/effects.scene.json",
                                                 scene);
        scene.RunSeconds(1.5);
        EXPECT_GT(renderer.SpritesDrawn(), 6);
        EXPECT_GT(renderer.ParticlesDrawn(), 60);
        EXPECT_EQ(renderer.TrailsDrawn(), 3);
        const auto frame = target->ReadPixels();
        ASSERT_TRUE(frame);
        EXPECT_FALSE(frame->IsUniform());
        scene.Clear();
    }
    Log::SetListener({});
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

}  // namespace
}  // namespace varn
