/*
 * Checks how the play command reads its options and joins them with the saved settings. Parse
 * gives the options, or an empty result with the reason in error. ApplySettings then works on the
 * parsed options, so it has to come second: it fills in the window values the command line left
 * open and leaves the given ones alone.
 */
#include "app/PlayCommand.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/Settings.h"

namespace varn {
namespace {

TEST(PlayCommandTest, DefaultsAreThePortraitWindowAndNoEnd) {
    std::string error;
    const auto o = PlayCommand::Parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->windowWidth, 540);
    EXPECT_EQ(o->windowHeight, 960);
    EXPECT_FALSE(o->fullscreen);
    // Unset optionals keep "not given" apart from a real value such as seed 0.
    EXPECT_FALSE(o->seed);
    EXPECT_FALSE(o->screenshotAt);
    EXPECT_FALSE(o->quitAfter);
}

TEST(PlayCommandTest, EveryOptionIsRead) {
    std::string error;
    // --screenshot-at takes two values, the time and the file. The screenshot at 0.5 comes before
    // the end at 1, as the opposite order is refused.
    const auto o = PlayCommand::Parse(
        {"--window", "1200x800", "--fullscreen", "--autoplay", "--seed", "42", "--data-dir", "/tmp/d",
         "--screenshot-at", "0.5", "shot.png", "--quit-after", "1"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->windowWidth, 1200);
    EXPECT_EQ(o->windowHeight, 800);
    EXPECT_TRUE(o->fullscreen);
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(*o->seed, 42u);
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_DOUBLE_EQ(*o->screenshotAt, 0.5);
    EXPECT_EQ(o->screenshotFile, "shot.png");
    EXPECT_DOUBLE_EQ(*o->quitAfter, 1.0);
}

// The order of precedence is command line, then the player's settings, then the defaults.
TEST(PlayCommandTest, TheSettingsGiveTheWindowAndTheCommandLineWins) {
    const nlohmann::json defaults = {{"window", {{"width", 540}, {"height", 960}, {"fullscreen", false}}}};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        nlohmann::json window;
        int width, height;
        bool fullscreen;
    };
    // In the second case 400x700 beats 720x1280, while fullscreen falls back to the default false.
    // A width of 0 and a height of 99999 are out of range, so both give way to 540 and 960.
    const Case cases[] = {
        {"settings alone", {}, {{"width", 720}, {"height", 1280}, {"fullscreen", true}}, 720, 1280, true},
        {"the command line wins",
         {"--window", "400x700"},
         {{"width", 720}, {"height", 1280}},
         400,
         700,
         false},
        {"--fullscreen over windowed settings", {"--fullscreen"}, {{"fullscreen", false}}, 540, 960, true},
        {"a size beyond a window's", {}, {{"width", 0}, {"height", 99999}}, 540, 960, false},
        {"nothing set", {}, nlohmann::json::object(), 540, 960, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto o = PlayCommand::Parse(c.args, error);
        ASSERT_TRUE(o) << error;
        // The first argument holds the defaults and the second the values laid over them; a key
        // missing from the second keeps its default.
        PlayCommand::ApplySettings(*o, Settings::FromJson(defaults, {{"window", c.window}}));
        EXPECT_EQ(o->windowWidth, c.width);
        EXPECT_EQ(o->windowHeight, c.height);
        EXPECT_EQ(o->fullscreen, c.fullscreen);
    }
}

struct BadCase {
    std::vector<std::string> args;
    const char* message;  // a part of the reason given
};

TEST(PlayCommandTest, BadOptionsSayWhatIsWrong) {
    // 4294967296 is 2 to the power 32, one more than a 32-bit seed can hold. "540x960x2" begins
    // well, so the whole text has to be matched. A screenshot at second 2 would never be taken in
    // a game that ends after 1.
    const BadCase cases[] = {
        {{"--window"}, "--window needs a value"},
        {{"--window", "540"}, "WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "WIDTHxHEIGHT"},
        {{"--window", "540x960x2"}, "WIDTHxHEIGHT"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--quit-after", "soon"}, "--quit-after"},
        {{"--quit-after", "-2"}, "--quit-after"},
        {{"--screenshot-at", "1"}, "seconds and a file"},
        {{"--screenshot-at", "x", "f.png"}, "--screenshot-at"},
        {{"--screenshot-at", "2", "f.png", "--quit-after", "1"}, "--quit-after"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--autoplay-please"}, "unknown option '--autoplay-please'"},
    };
    for (const BadCase& c : cases) {
        std::string error;
        EXPECT_FALSE(PlayCommand::Parse(c.args, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace varn
