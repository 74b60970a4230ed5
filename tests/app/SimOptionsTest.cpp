/*
 * Argument lists go through SimOptions::Parse, which returns the options or nothing plus a reason
 * in error. The tests cover a full command line, an empty one and a table of rejected ones.
 * Options that may be left out stay empty, so a caller can tell them from a given value.
 */
#include "app/SimOptions.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

TEST(SimOptionsTest, EveryOptionIsRead) {
    std::string error;
    const auto o = SimOptions::Parse(
        {"--data-dir", "/tmp/d",     "--seed",       "7",        "--autoplay", "--missions", "0,2",
         "--ads",      "flaky",      "--max-frames", "1000",     "--record",   "r.json",     "--trace",
         "t.jsonl",    "--timeline", "t.svg",        "--report", "out.json",   "--quiet"},
        error);
    // Ends the test with the parser's reason, since the lines below dereference the result.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->missions, (std::vector<int>{0, 2}));
    EXPECT_EQ(o->ads, "flaky");
    EXPECT_EQ(*o->maxFrames, 1000);
    EXPECT_EQ(o->recordFile, "r.json");
    EXPECT_EQ(o->traceFile, "t.jsonl");
    EXPECT_EQ(o->timelineFile, "t.svg");
    EXPECT_EQ(o->reportFile, "out.json");
    EXPECT_TRUE(o->quiet);
}

TEST(SimOptionsTest, DefaultsPlayEveryMissionAndReportOnStandardOutput) {
    std::string error;
    const auto o = SimOptions::Parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->missions.empty());
    // An unset seed is distinct from seed 0, which is why the test above dereferences it.
    EXPECT_FALSE(o->seed);
    EXPECT_FALSE(o->autoplay);
    EXPECT_TRUE(o->reportFile.empty());
    EXPECT_TRUE(o->ads.empty());
    // An empty list stands for every mission, and the text form spells that out.
    EXPECT_EQ(SimOptions::MissionsText(o->missions), "all");
}

// A rejected command line, with a fragment of its message so that the rest of the wording may
// change.
struct BadCase {
    std::vector<std::string> args;
    const char* message;  // a part of the reason given
};

TEST(SimOptionsTest, BadOptionsSayWhatIsWrong) {
    // An empty item, as in 0,,2, is refused rather than skipped. A missing value and an empty one
    // give different messages: needs a value against wants a value.
    const BadCase cases[] = {
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "x"}, "--seed wants a whole number"},
        {{"--seed", "-3"}, "--seed wants a whole number"},
        {{"--missions", "0,,2"}, "--missions wants 'all'"},
        {{"--missions", "one"}, "--missions wants 'all'"},
        {{"--missions", "-1"}, "--missions wants 'all'"},
        {{"--ads", "sometimes"}, "--ads wants ready, none or flaky"},
        {{"--max-frames", "0"}, "--max-frames wants"},
        {{"--report", ""}, "--report wants a value"},
        {{"--autoplay", "--input", "f.json"}, "give one"},
        {{"--monkey", "--autoplay"}, "give one"},
        {{"--monkey", "--autoplay"}, "give one"},
        {{"--fast"}, "unknown option '--fast'"},
    };
    for (const BadCase& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(SimOptions::Parse(c.args, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace varn
