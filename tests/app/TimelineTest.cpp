/*
 * A list of trace events becomes a Timeline, and the tests search the SVG text it produces. Events
 * are grouped by the stage they fall in, with times measured from that stage's start. The
 * remaining cases cover escaping, a run without stages and writing to disk.
 */
#include "app/Timeline.h"

#include <gtest/gtest.h>

#include "TraceEvent.h"

namespace varn {
namespace {

using Json = nlohmann::ordered_json;

Json E(double t, const char* event, Json fields = Json::object()) {
    return TraceEvent(t, event, std::move(fields));
}

// Two stages of one mission, the first won and the second lost. Between them they hold many kinds
// of event, among them general_move with both a number and a word as its goal.
std::vector<Json> TwoStages() {
    return {
        E(1, "stage_start", {{"mission", 0}, {"stage", 0}}),
        E(5.45, "control"),
        E(7, "fire", {{"who", "Rifleman"}}),
        E(8, "hit",
          {{"who", "VarnPlayer"}, {"side", "player"}, {"damage", 20}, {"health", 80}, {"max", 100}}),
        E(9, "death", {{"who", "Rifleman"}, {"side", "enemy"}}),
        E(10, "general_move", {{"to", 1}}),
        E(12, "card_played", {{"card", "FirstAid"}}),
        E(13, "pickup", {{"kind", "gun"}}),
        E(14, "coin"),
        E(20, "general_move", {{"to", "exit"}}),
        E(25, "gate", {{"open", true}}),
        E(26, "exit_arrow", {{"shown", true}}),
        E(30, "stage_end", {{"mission", 0}, {"stage", 0}, {"result", "won"}}),
        E(31, "stage_start", {{"mission", 0}, {"stage", 1}}),
        E(40, "hit",
          {{"who", "VarnPlayer"}, {"side", "player"}, {"damage", 100}, {"health", 0}, {"max", 100}}),
        E(40, "death", {{"who", "VarnPlayer"}, {"side", "player"}}),
        E(41, "panel", {{"panel", "continue"}, {"shown", true}}),
        E(45, "panel", {{"panel", "continue"}, {"shown", false}}),
        E(45, "stage_end", {{"mission", 0}, {"stage", 1}, {"result", "died"}}),
    };
}

TEST(TimelineTest, EachStageGetsItsOwnTimelineWithItsOutcome) {
    const std::string svg = Timeline::Of(TwoStages()).Svg();
    // Searching backwards from position 0 can match only at the very start, so the text must open
    // with the svg tag.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // The stage ran from t = 1 to t = 30, hence 29.0. The second ran from 31 to 45, hence 14.0.
    EXPECT_NE(svg.find("Mission 0, stage 0: won after 29.0 s"), std::string::npos) << svg;
    EXPECT_NE(svg.find("Mission 0, stage 1: died after 14.0 s, 1 death"), std::string::npos);
    // Times are relative to the stage: the death at t = 40 less the start at 31 gives 9.0.
    EXPECT_NE(svg.find("the player died at 9.0 s"), std::string::npos);
    EXPECT_NE(svg.find("general to exit"), std::string::npos);
    EXPECT_NE(svg.find("card FirstAid"), std::string::npos);
}

TEST(TimelineTest, NamesAreEscaped) {
    // The stage_start has no mission or stage number and no stage_end follows, yet the death must
    // still be drawn.
    const std::string svg =
        Timeline::Of({E(0, "stage_start"), E(1, "death", {{"who", "<Boss & Co>"}})}).Svg();
    // The ampersand has to be replaced before the angle brackets, or &lt; would itself turn into
    // &amp;lt;.
    EXPECT_NE(svg.find("&lt;Boss &amp; Co&gt;"), std::string::npos);
    EXPECT_EQ(svg.find("<Boss"), std::string::npos);
}

TEST(TimelineTest, ARunWithoutStagesSaysSo) {
    // A Timeline made without events still gives a picture, with a notice in it.
    EXPECT_NE(Timeline().Svg().find("no stage was played"), std::string::npos);
}

TEST(TimelineTest, WritesTheFileAndNamesOneItCannotWrite) {
    std::string error;
    const std::string path = ::testing::TempDir() + "timeline-test.svg";
    EXPECT_TRUE(Timeline::Of(TwoStages()).Write(path, error)) << error;
    // The folder is not there, so opening the file fails, and the message must carry the path.
    EXPECT_FALSE(Timeline::Of(TwoStages()).Write("/nonexistent/folder/t.svg", error));
    EXPECT_NE(error.find("/nonexistent/folder/t.svg"), std::string::npos);
}

}  // namespace
}  // namespace varn
