// A sprite whose raster would exceed the texture limit is drawn in strips: the same picture, in the
// same place, as one texture would give; the strips are freed with the raster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "RenderFixture.h"

namespace varn {
namespace {

// A 4 x 10 unit picture with detail everywhere: bands, a diagonal and rings, so a strip out of
// place or a seam shows.
std::string PatternSvg() {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"640\">";
    const char* colours[] = {"#d8b36a", "#3f6f8f", "#8c3b2e", "#4b5d2a", "#e8eef2"};
    for (int i = 0; i < 20; ++i) {
        svg += "<rect x=\"0\" y=\"" + std::to_string(i * 32) + "\" width=\"256\" height=\"32\" fill=\"" +
               colours[i % 5] + "\"/>";
    }
    svg += "<polygon points=\"0,0 40,0 256,600 256,640 216,640 0,40\" fill=\"#ff8c1a\"/>";
    for (int i = 0; i < 6; ++i) {
        svg += "<circle cx=\"128\" cy=\"" + std::to_string(60 + i * 100) +
               "\" r=\"40\" fill=\"none\" stroke=\"#1d2124\" stroke-width=\"6\"/>";
    }
    return svg + "</svg>";
}

constexpr int kTolerance = 24;

int Difference(uint32_t a, uint32_t b) {
    const test::Rgb p = test::ToRgb(a), q = test::ToRgb(b);
    return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
}

struct StripCase {
    const char* name;
    Vector3 position;
    bool lying;
};

class SpriteStripTest : public test::RenderFixture, public ::testing::WithParamInterface<StripCase> {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        resources.Write("Pattern.svg", PatternSvg());
    }
};

TEST_P(SpriteStripTest, StripsDrawWhatOneTextureDraws) {
    const StripCase c = GetParam();
    Add("Pattern", c.position, c.lying);
    const Bitmap whole = Frame();
    EXPECT_EQ(renderer->Sprites().TextureCount(), 1);

    renderer->Sprites().SetMaxTextureSize(64);
    const Bitmap strips = Frame();
    EXPECT_GT(renderer->Sprites().TextureCount(), 6);
    EXPECT_EQ(renderer->SpritesDrawn(), 1);

    // Texel edges may fall a pixel apart, as the two are sampled through different triangles:
    // every pixel of the strips matches one of the whole picture within a pixel of it, but for a
    // few on smoothed edges, whose blend differs.
    ASSERT_EQ(whole.pixels.size(), strips.pixels.size());
    int unmatched = 0, changed = 0;
    for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
            if (Difference(whole.At(x, y), strips.At(x, y)) > kTolerance) ++changed;
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const int nx = std::clamp(x + dx, 0, whole.width - 1),
                              ny = std::clamp(y + dy, 0, whole.height - 1);
                    matched = Difference(whole.At(nx, ny), strips.At(x, y)) <= kTolerance;
                }
            }
            if (!matched) ++unmatched;
        }
    }
    EXPECT_LT(unmatched, int(whole.pixels.size() / 2000));
    EXPECT_LT(changed, int(whole.pixels.size() / 100));  // and only along edges
}

INSTANTIATE_TEST_SUITE_P(Placements, SpriteStripTest,
                         ::testing::Values(StripCase{"Lying", {0, 0, 14}, true},
                                           StripCase{"Standing", {1, 5, 8}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteStripTest, StripsAreOnlyMadeWhereTheLimitIsPassedAndAreFreedWithTheirRaster) {
    renderer->Sprites().SetMaxTextureSize(64);
    Add("Red", {-3, 0, 12}, true);  // 36 px: one texture
    Add("Pattern", {2, 0, 14}, true);
    Frame();
    const int textures = renderer->Sprites().TextureCount();
    EXPECT_GT(textures, 7);
    EXPECT_EQ(renderer->Sprites().RasterCount(), 2u);
    for (SpriteRenderer* s : scene->FindObjectsOfType<SpriteRenderer>()) {
        if (s->sprite->path.find("Pattern") != std::string::npos) s->SetEnabled(false);
    }
    scene->RunFrames(int(Renderer::kMaxIdleFrames) + 61);
    EXPECT_EQ(renderer->Sprites().RasterCount(), 1u);
    EXPECT_EQ(renderer->Sprites().TextureCount(), 1);
}

}  // namespace
}  // namespace varn
