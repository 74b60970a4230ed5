/*
 * Hand-written trace events go into RunReport::Build with the run's totals, and the tests check
 * the JSON that comes back. Events tell what happened, while totals supply the planned missions
 * and the figures at the moment the run ended. The cases cover finished stages, a stage the run
 * stopped in, a planned mission without events and a stage cut short by the watchdog.
 */
#include "app/RunReport.h"

#include <gtest/gtest.h>

#include "TraceEvent.h"

namespace varn {
namespace {

using Json = nlohmann::ordered_json;

// Shortens the event tables below. TraceEvent puts frame, t and event first and derives the frame
// at 60 per second, so t = 2 gives frame 120.
Json E(double t, const char* event, Json fields = Json::object()) {
    return TraceEvent(t, event, std::move(fields));
}

TEST(RunReportTest, StagesCountDeathsContinuesAndKillsBetweenTheirStartAndEnd) {
    const std::vector<Json> events = {
        E(1, "mission_start", {{"mission", 0}, {"forced_unlock", false}}),
        E(2, "stage_start", {{"mission", 0}, {"stage", 0}}),
        E(5, "death", {{"who", "Rifleman"}, {"side", "enemy"}}),
        E(6, "death", {{"who", "VarnPlayer"}, {"side", "player"}}),
        E(7, "continue", {{"kind", "coins"}}),
        E(9, "death", {{"who", "Gunner"}, {"side", "enemy"}}),
        E(10, "analytics", {{"name", "Lvl0_0"}}),
        E(10, "stage_end", {{"mission", 0}, {"stage", 0}, {"result", "won"}, {"coins", 35}}),
        E(11, "stage_start", {{"mission", 0}, {"stage", 1}}),
        E(20, "death", {{"who", "VarnPlayer"}, {"side", "player"}}),
        E(25, "stage_end", {{"mission", 0}, {"stage", 1}, {"result", "died"}, {"coins", 10}}),
        E(25, "mission_end", {{"mission", 0}, {"result", "fail"}}),
        E(30, "mission_start", {{"mission", 2}, {"forced_unlock", true}}),
        E(31, "stage_start", {{"mission", 2}, {"stage", 0}}),
    };
    RunReport::Totals totals;
    totals.seed = 4;
    totals.frames = 3000;
    totals.gameSeconds = 50;
    totals.missions = {0, 2};
    totals.coinsNow = 12;
    totals.prefs = {{"CoinString", 12}};
    totals.pools = {{"blood", 3}};
    totals.objectsMax = 99;
    const Json r = RunReport::Build(events, totals);

    ASSERT_EQ(r["missions"].size(), 2u);
    const Json& m0 = r["missions"][0];
    EXPECT_EQ(m0["result"], "fail");
    EXPECT_EQ(m0["forced_unlock"], false);
    ASSERT_EQ(m0["stages"].size(), 2u);
    const Json& s0 = m0["stages"][0];
    EXPECT_EQ(s0["result"], "won");
    // The stage ran from t = 2 to t = 10. Whole seconds subtract exactly in a double, so plain
    // equality works.
    EXPECT_EQ(s0["game_seconds"], 8.0);
    EXPECT_EQ(s0["deaths"], 1);
    EXPECT_EQ(s0["continues"], 1);
    // The side field picks the counter: Rifleman at 5 and Gunner at 9 are enemies, while
    // VarnPlayer at 6 went to deaths.
    EXPECT_EQ(s0["enemies_killed"], 2);
    EXPECT_EQ(s0["coins_end"], 35);
    EXPECT_EQ(m0["stages"][1]["result"], "died");

    // The run stopped inside mission 2's first stage.
    const Json& m2 = r["missions"][1];
    EXPECT_EQ(m2["result"], "timeout");
    EXPECT_EQ(m2["forced_unlock"], true);
    EXPECT_EQ(m2["stages"][0]["result"], "timeout");
    // Without a stage_end the run's own end closes the stage: gameSeconds 50 less the start at 31
    // gives 19. The coins likewise fall back to coinsNow.
    EXPECT_EQ(m2["stages"][0]["game_seconds"], 19.0);
    EXPECT_EQ(m2["stages"][0]["coins_end"], 12);

    EXPECT_EQ(r["analytics"], Json::array({"Lvl0_0"}));
    EXPECT_EQ(r["prefs"]["CoinString"], 12);
    EXPECT_EQ(r["pools"]["blood"], 3);
    EXPECT_EQ(r["objects_max"], 99);
}

TEST(RunReportTest, FieldsComeInTheDocumentedOrder) {
    // Even an empty run must yield all nine keys. ordered_json keeps insertion order, so this pins
    // the order in which they are added.
    const Json r = RunReport::Build({}, RunReport::Totals{});
    std::vector<std::string> keys;
    for (const auto& [k, v] : r.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"seed", "frames", "game_seconds", "wall_seconds", "missions",
                                              "analytics", "prefs", "pools", "objects_max"}));
}

TEST(RunReportTest, AMissionNeverReachedIsATimeoutWithoutStages) {
    RunReport::Totals totals;
    // The mission has no events, so its entry can come from this list alone.
    totals.missions = {1};
    const Json r = RunReport::Build({}, totals);
    ASSERT_EQ(r["missions"].size(), 1u);
    EXPECT_EQ(r["missions"][0]["mission"], 1);
    EXPECT_EQ(r["missions"][0]["result"], "timeout");
    EXPECT_TRUE(r["missions"][0]["stages"].empty());
}

TEST(RunReportTest, AStageAbandonedByTheWatchdogIsATimeout) {
    const std::vector<Json> events = {
        E(1, "mission_start", {{"mission", 0}}),
        E(2, "stage_start", {{"stage", 3}}),
        E(900, "watchdog", {{"mission", 0}, {"stage", 3}}),
        E(901, "stage_end", {{"stage", 3}, {"result", "quit"}}),
        E(901, "mission_end", {{"mission", 0}, {"result", "timeout"}}),
    };
    // Totals names no missions here, so the entry comes from mission_start. The watchdog event
    // outranks the stage_end after it, turning quit into timeout.
    const Json r = RunReport::Build(events, RunReport::Totals{});
    EXPECT_EQ(r["missions"][0]["stages"][0]["result"], "timeout");
    EXPECT_EQ(r["missions"][0]["result"], "timeout");
}

}  // namespace
}  // namespace varn
