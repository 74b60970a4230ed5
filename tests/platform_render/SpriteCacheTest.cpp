/*
 * Checks the sprite cache by counting its rasters and rasterisations and by comparing the
 * addresses it returns, not by looking at pixels. The fixture builds a new cache on a small
 * offscreen renderer for each test, while sprites come from the shared test engine by name. Frames
 * pass only when a test says so: SetFrame dates the uses that follow, and Trim is then given a
 * later frame to judge idleness against. Work done on a worker is either waited for with
 * FinishPreparing or polled.
 */
#include "platform/render/SpriteCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
        // Stops here on failure, since the next line dereferences the target.
        ASSERT_TRUE(target);
        cache = std::make_unique<SpriteCache>(target->SdlRenderer());
        resources.WriteBox("Box.svg", 64, 96, "#c2b280");
    }

    test::TempResources resources;
    // Declared before the cache, so it is destroyed after it: the cache is built on this target's
    // renderer.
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
    // The raster covers the drawn width and is at most a tenth wider, here 100 to 110.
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
    // These sizes lie many steps apart, so an SVG would need a raster for each. The two rasters
    // counted below are one for the PNG and one for the placeholder.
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
    // The same address and a count of one show that the shadow belongs to the sprite's raster and
    // is not an entry of its own.
    EXPECT_EQ(&cache->GetWithShadow(*sprite, 64, 96), &r);
    EXPECT_EQ(cache->RasterCount(), 1u);
}

TEST_F(SpriteCacheTest, IdleRastersAreFreed) {
    const auto sprite = Sprite::Load(test::TestEngine().Resources(), "Box");
    // Dates the use below to frame 10. Trimming at 100 finds it 90 frames idle, within the 600
    // allowed; at 700 it is 690 frames idle and goes.
    cache->SetFrame(10);
    cache->Get(*sprite, 50, 75);
    cache->Trim(100, 600);
    EXPECT_EQ(cache->RasterCount(), 1u);
    cache->Trim(700, 600);
    EXPECT_EQ(cache->RasterCount(), 0u);
}

TEST_F(SpriteCacheTest, PreparedRastersOutlastIdlenessUntilReleased) {
    const auto sprite = Sprite::Load(test::TestEngine().Resources(), "Box");
    cache->SetFrame(10);
    cache->Prepare(*sprite, 50, 75, true);
    cache->FinishPreparing();
    cache->Trim(5000, 600);
    EXPECT_EQ(cache->RasterCount(), 1u);
    // The cache is still at frame 10, so this use does not save the raster from the second Trim:
    // only its being prepared kept it through the first.
    EXPECT_NE(cache->GetWithShadow(*sprite, 50, 75).shadow, nullptr);
    cache->ReleasePrepared();
    cache->Trim(5000, 600);
    EXPECT_EQ(cache->RasterCount(), 0u);
}

// Held, a size without a raster is drawn from the nearest one that is not much smaller nor far
// larger; a far size is made on a worker, the nearest standing in until it is ready.
TEST_F(SpriteCacheTest, HeldNewSizesComeFromANearRasterOrAreMadeOnAWorker) {
    const auto sprite = Sprite::Load(test::TestEngine().Resources(), "Box");
    cache->Prepare(*sprite, 100, 150, true);
    cache->FinishPreparing();
    cache->HoldNewSizes(true);
    struct Case {
        int width, height;
        bool near;
    };
    // Measured against the prepared 100 px raster: 120 may be stretched from it and 30 shrunk from
    // it, but 150 is too large and 20 too small, so each of those two starts a raster of its own.
    const Case cases[] = {{100, 150, true}, {90, 135, true},   {120, 180, true},
                          {30, 45, true},   {150, 225, false}, {20, 30, false}};
    for (const Case& c : cases) {
        const int before = cache->RasterizeCount();
        const SpriteCache::Raster& r = cache->GetTiled(*sprite, c.width, c.height);
        EXPECT_EQ(cache->RasterizeCount() - before, c.near ? 0 : 1) << c.width << "x" << c.height;
        // Holds for the far sizes too, where the 100 px raster stands in while the worker runs.
        EXPECT_EQ(r.width, SpriteCache::RasterSize(100)) << c.width << "x" << c.height;
        EXPECT_NE(cache->GetWithShadow(*sprite, c.width, c.height).shadow, nullptr);
    }
    // One for the 150 px case and one for the 20 px case; the shadow requests in the loop added
    // none.
    EXPECT_EQ(cache->LateRasterizeCount(), 2);
    cache->FinishPreparing();
    EXPECT_EQ(cache->GetTiled(*sprite, 150, 225).width, SpriteCache::RasterSize(150));
    EXPECT_NE(cache->GetWithShadow(*sprite, 150, 225).shadow, nullptr);  // made from the same raster
    EXPECT_EQ(cache->LateRasterizeCount(), 2);
    cache->HoldNewSizes(false);
    // With the hold lifted, 90 px no longer borrows the 100 px raster but gets its own.
    EXPECT_EQ(cache->Get(*sprite, 90, 135).width, SpriteCache::RasterSize(90));
}

TEST_F(SpriteCacheTest, AFieldMetInPlayIsRasterisedOnAWorkerWhileFramesGoOn) {
    resources.WriteBox("Field.svg", 1100, 1100, "#6b8e23");
    const auto sprite = Sprite::Load(test::TestEngine().Resources(), "Field");
    const SpriteCache::Raster* r = &cache->GetTiled(*sprite, 1100, 1100);
    EXPECT_TRUE(r->pending != nullptr);
    // Gives the worker at least five seconds, but ends as soon as the tiles arrive. Each round
    // asks again as a new frame would, and takes the returned address afresh.
    for (int i = 0; i < 1000 && r->tiles.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        r = &cache->GetTiled(*sprite, 1100, 1100);
    }
    ASSERT_FALSE(r->tiles.empty());
    EXPECT_EQ(r->width, SpriteCache::RasterSize(1100));
    // However often the loop asked, the pending raster was not started a second time.
    EXPECT_EQ(cache->RasterizeCount(), 1);
}

TEST(SpriteCacheSizeTest, RasterSizesCoverTheDrawnSizeInSmallSteps) {
    for (int n = 1; n <= 9000; n += 7) {
        const int s = SpriteCache::RasterSize(n);
        EXPECT_GE(s, n);
        EXPECT_LE(s, std::max(n + 1, int(n * 1.1) + 1));
        // A raster size maps to itself, so asking for one does not climb to the next step.
        EXPECT_EQ(SpriteCache::RasterSize(s), s);
    }
}

}  // namespace
}  // namespace varn
