/*
 * Checks how a sprite is found, measured and shared, and what takes its place when that fails.
 * Most tests write a file to temporary resources and load it by a path without extension; others
 * pass bytes straight to FromBytes. The fixture gathers logged warnings, so tests can also check
 * that good art is silent and bad art is reported once.
 */
#include "platform/render/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/render/Bitmap.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetListener([this](LogLevel level, std::string_view line) {
            // Copies the line into a string, as the view need not outlive the call.
            if (level == LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    // The listener captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { Log::SetListener({}); }

    test::TempResources resources;
    std::vector<std::string> warnings;
};

TEST_F(SpriteTest, SvgSizeGivesWorldSizeAtSixtyFourPixelsAUnit) {
    resources.WriteBox("Dev/Tall.svg", 128, 192, "#3f5a1f");
    const auto sprite = Sprite::Load(test::TestEngine().Resources(), "Dev/Tall");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->format, Sprite::Format::Svg);
    EXPECT_EQ(sprite->pixelWidth, 128);
    EXPECT_EQ(sprite->pixelHeight, 192);
    // 128 / 64 = 2 units wide and 192 / 64 = 3 units high.
    EXPECT_FLOAT_EQ(sprite->Size().x, 2.0f);
    EXPECT_FLOAT_EQ(sprite->Size().y, 3.0f);
    EXPECT_EQ(Sprite::Load(test::TestEngine().Resources(), "Dev/Tall"), sprite);  // loaded once, shared
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SpriteTest, SvgWithOnlyAViewBoxTakesItsSize) {
    resources.Write("Box.svg",
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 96\"><rect width=\"32\" "
                    "height=\"96\"/></svg>");
    const auto sprite = Sprite::Load(test::TestEngine().Resources(), "Box");
    EXPECT_EQ(sprite->pixelWidth, 32);
    EXPECT_EQ(sprite->pixelHeight, 96);
}

struct SvgSizeCase {
    const char* rootTag;
    int width, height;
};

TEST_F(SpriteTest, SvgSizeIsReadFromTheRootElement) {
    // In turn: a px suffix is accepted; either quote and any order will do, and 20.5 rounds up to
    // 21; stroke-width is not mistaken for width; cm and percent sizes give way to the viewBox,
    // whose third and fourth numbers are the size, split by commas or spaces.
    const SvgSizeCase cases[] = {
        {"<svg width=\"128px\" height=\"64px\">", 128, 64},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" height='40' width='20.5'>", 21, 40},
        {"<svg stroke-width=\"3\" width=\"10\" height=\"12\">", 10, 12},
        {"<svg width=\"5cm\" height=\"5cm\" viewBox=\"0,0,70,30\">", 70, 30},
        {"<svg\n  width=\"100%\"\n  viewBox=\"-10 -10 48 96\">", 48, 96},
    };
    for (const SvgSizeCase& c : cases) {
        // The inner rect is 1 x 1, so a size read from the wrong element would show.
        const std::string text = std::string(c.rootTag) + "<rect width=\"1\" height=\"1\"/></svg>";
        const auto sprite = Sprite::FromBytes("case", std::vector<unsigned char>(text.begin(), text.end()));
        ASSERT_TRUE(sprite) << c.rootTag;
        EXPECT_EQ(sprite->pixelWidth, c.width) << c.rootTag;
        EXPECT_EQ(sprite->pixelHeight, c.height) << c.rootTag;
    }
}

TEST_F(SpriteTest, PngIsFoundWhenThereIsNoSvg) {
    Bitmap b;
    b.width = 10;
    b.height = 20;
    b.pixels.assign(200, 0xff336699u);
    // The PNG is saved straight to this path, so its folder is made first.
    std::filesystem::create_directories(resources.root / "Marks");
    ASSERT_TRUE(b.SavePng(resources.root / "Marks" / "Dot.png"));
    const auto sprite = Sprite::Load(test::TestEngine().Resources(), "Marks/Dot");
    EXPECT_EQ(sprite->format, Sprite::Format::Png);
    EXPECT_EQ(sprite->pixelWidth, 10);
    EXPECT_EQ(sprite->pixelHeight, 20);
}

struct BadCase {
    const char* path;
    const char* named;  // what the warning must name
};

TEST_F(SpriteTest, MissingOrBadFilesWarnOnceAndGiveThePlaceholder) {
    resources.Write("Broken.svg", "this is not a picture");
    // A file that does not exist, one that is no picture, and a path that leads out of the
    // resource folder. Where a file was found, the warning names it with its extension.
    const BadCase cases[] = {
        {"Enemies/Nope", "Enemies/Nope"}, {"Broken", "Broken.svg"}, {"../secret", "../secret"}};
    for (const BadCase& c : cases) {
        // Emptied for each case, so the counts below belong to this path alone.
        warnings.clear();
        const auto sprite = Sprite::Load(test::TestEngine().Resources(), c.path);
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->IsPlaceholder());
        ASSERT_EQ(warnings.size(), 1u) << c.path;
        EXPECT_NE(warnings[0].find(c.named), std::string::npos) << warnings[0];
        Sprite::Load(test::TestEngine().Resources(), c.path);
        EXPECT_EQ(warnings.size(), 1u);  // the placeholder is kept for that path
    }
}

TEST_F(SpriteTest, BytesThatAreNoPictureMakeNoSprite) {
    // Unlike Load, FromBytes returns null for bad or empty input and leaves the fallback to its
    // caller.
    EXPECT_EQ(Sprite::FromBytes("x", {'h', 'e', 'l', 'l', 'o'}), nullptr);
    EXPECT_EQ(Sprite::FromBytes("x", {}), nullptr);
}

TEST_F(SpriteTest, TheProjectsDemoArtLoads) {
    // Replaces the shared engine's store, so the paths below are looked up in the project's own
    // assets and not in the temporary folder.
    test::TestEngine().SetResources(
        std::make_unique<ResourceStore>(std::filesystem::path(VARN_SOURCE_DIR) / "assets" / "resources"));
    for (const char* path : {"Dev/GroundTile", "Dev/Tree", "Dev/Soldier", "Dev/Enemy", "Dev/Crate",
                             "Dev/Sandbags", "Dev/FlagPost"}) {
        const auto sprite = Sprite::Load(test::TestEngine().Resources(), path);
        EXPECT_FALSE(sprite->IsPlaceholder()) << path;
    }
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace varn
