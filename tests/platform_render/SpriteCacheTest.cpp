#include "platform/render/SpriteCache.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/core/EngineContext.h"
#include "platform/render/Bitmap.h"
#include "platform/render/OffscreenTarget.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = OffscreenTarget::Create(64, 64);
        ASSERT_TRUE(target);
        cache = std::make_unique<SpriteCache>(target->SdlRenderer());
        resources.WriteBox("Box.svg", 64, 96, "#c2b280");
    }

    test::TempResources resources;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<SpriteCache> cache;
};

TEST_F(SpriteCacheTest, SameDrawnSizeIsRasterisedOnce) {
    const auto sprite = Sprite::Load(test::TestEngine().Resources(), "Box");
    const SpriteCache::Raster& a = cache->Get(*sprite, 100, 150);
    const SpriteCache::Raster& b = cache->Get(*sprite, 100, 150);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(cache->RasterCount(), 1u);
    EXPECT_EQ(cache->RasterizeCount(), 1);
    EXPECT_GE(a.width, 100);
    EXPECT_LE(a.width, 110);
}

TEST_F(SpriteCacheTest, ASlowZoomReusesRastersAndABigOneMakesANewOne) {
    const auto sprite = Sprite::Load(test::TestEngine().Resources(), "Box");
    cache->Get(*sprite, 100, 150);
    cache->Get(*sprite, 101, 151);  // within the same 9% step
    EXPECT_EQ(cache->RasterCount(), 1u);
    cache->Get(*sprite, 200, 300);
    EXPECT_EQ(cache->RasterCount(), 2u);
    EXPECT_EQ(cache->RasterizeCount(), 2);
}

TEST_F(SpriteCacheTest, PngAndPlaceholderHaveOneRasterAtEverySize) {
    Bitmap b;
    b.width = 8;
    b.height = 8;
    b.pixels.assign(64, 0xffff8c1au);
    ASSERT_TRUE(b.SavePng(resources.root / "Dot.png"));
    const auto png = Sprite::Load(test::TestEngine().Resources(), "Dot");
    const auto missing = Sprite::Placeholder("Nope");
    for (int size : {4, 40, 400}) {
        cache->Get(*png, size, size);
        cache->Get(*missing, size, size);
    }
    EXPECT_EQ(cache->RasterCount(), 2u);
    EXPECT_EQ(cache->Get(*png, 1, 1).width, 8);
    EXPECT_EQ(cache->Get(*missing, 1, 1).width, Sprite::kPlaceholderPixels);
}

TEST_F(SpriteCacheTest, ShadowIsTheSilhouetteWithRoomForItsBlur) {
    const auto sprite = Sprite::Load(test::TestEngine().Resources(), "Box");
    const SpriteCache::Raster& r = cache->GetWithShadow(*sprite, 64, 96);
    EXPECT_NE(r.shadow, nullptr);
    EXPECT_GE(r.shadowPad, 2);
    EXPECT_EQ(&cache->GetWithShadow(*sprite, 64, 96), &r);
    EXPECT_EQ(cache->RasterCount(), 1u);
}

TEST_F(SpriteCacheTest, IdleRastersAreFreed) {
    const auto sprite = Sprite::Load(test::TestEngine().Resources(), "Box");
    cache->SetFrame(10);
    cache->Get(*sprite, 50, 75);
    cache->Trim(100, 600);
    EXPECT_EQ(cache->RasterCount(), 1u);
    cache->Trim(700, 600);
    EXPECT_EQ(cache->RasterCount(), 0u);
}

TEST(SpriteCacheSizeTest, RasterSizesCoverTheDrawnSizeInSmallSteps) {
    for (int n = 1; n <= 9000; n += 7) {
        const int s = SpriteCache::RasterSize(n);
        EXPECT_GE(s, n);
        EXPECT_LE(s, std::max(n + 1, int(n * 1.1) + 1));
        EXPECT_EQ(SpriteCache::RasterSize(s), s);
    }
}

}  // namespace
}  // namespace varn
