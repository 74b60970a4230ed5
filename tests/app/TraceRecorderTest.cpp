/*
 * A TraceRecorder stamps events with the clock's frame and time, hands them to its readers and
 * writes them as one JSON object per line. The tests set the clock by hand, then compare what the
 * readers heard with the file. The file is read after Close, which is also where a failed write is
 * reported.
 */
#include "app/TraceRecorder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "support/Files.h"

namespace varn {
namespace {

using Json = nlohmann::ordered_json;

TEST(TraceRecorderTest, EachLineIsStampedWrittenAndHeardAsItHappens) {
    test::TempFolder folder;
    const auto file = folder.path / "run.trace";
    Time clock;
    TraceRecorder trace(clock);
    std::string error;
    ASSERT_TRUE(trace.WriteTo(file.string(), error)) << error;
    std::vector<std::string> first, second;
    trace.AddReader([&](const Json& line) { first.push_back(line.dump()); });
    trace.AddReader([&](const Json& line) { second.push_back(line.dump()); });

    clock.frameCount = 3;
    // Times are rounded to three decimals: 0.0504 is written as 0.05, and 1/15 below as 0.067.
    clock.time = 0.0504;
    trace.Write("hit", {{"who", "Rifleman"}, {"damage", 12.5f}, {"dead", false}});
    EXPECT_EQ(first.size(), 1u);  // heard at once, not at the end
    clock.frameCount = 4;
    clock.time = 1.0 / 15;
    trace.Add("census", {{"objects", 404}, {"pools", {{"blood", 1}}}});
    ASSERT_TRUE(trace.Close(error)) << error;

    const std::vector<std::string> expected = {
        R"({"frame":3,"t":0.05,"event":"hit","who":"Rifleman","damage":12.5,"dead":false})",
        R"({"frame":4,"t":0.067,"event":"census","objects":404,"pools":{"blood":1}})"};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
    // The last line ends in a newline too, so the file can be read line by line.
    EXPECT_EQ(test::ReadFile(file), expected[0] + "\n" + expected[1] + "\n");
}

TEST(TraceRecorderTest, ALongRunsLinesAllReachTheFile) {
    test::TempFolder folder;
    const auto file = folder.path / "long.trace";
    Time clock;
    TraceRecorder trace(clock);
    std::string error;
    ASSERT_TRUE(trace.WriteTo(file.string(), error)) << error;
    // The clock's own counter drives the loop, so line n carries frame n, starting from 0.
    for (clock.frameCount = 0; clock.frameCount < 20000; ++clock.frameCount)
        trace.Write("shot", {{"side", "enemy"}});
    ASSERT_TRUE(trace.Close(error)) << error;
    std::istringstream text(test::ReadFile(file));
    int64_t frame = 0;
    for (std::string line; std::getline(text, line); ++frame) {
        EXPECT_EQ(Json::parse(line)["frame"], frame);
    }
    // The loop above checks just the lines it finds; this count is what catches a lost tail.
    EXPECT_EQ(frame, 20000);
}

TEST(TraceRecorderTest, AFullDiskIsReportedAtTheCloseNamingTheFile) {
    Time clock;
    TraceRecorder trace(clock);
    std::string error;
    // On Linux /dev/full opens normally but fails writes with a full-disk error, so the failure
    // cannot show here. Write returns no verdict either, which leaves it to Close.
    ASSERT_TRUE(trace.WriteTo("/dev/full", error)) << error;
    trace.Write("control", {});
    EXPECT_FALSE(trace.Close(error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
}

}  // namespace
}  // namespace varn
