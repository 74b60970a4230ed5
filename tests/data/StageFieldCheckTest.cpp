/*
 * Runs VarnLevelsChecker over small hand-made stage records and compares its complete report, line
 * by line. Rules supplies the obstacle templates, and Check wraps one record in a full list and
 * turns the problems found into text. The table covers blocked key cells, cut-off paths, overlaps,
 * soldiers and pick-ups, and two single tests cover missing templates and the shared path finder.
 * Field cells are written (column, row), on a field of 20 columns and 90 rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/VarnLevelsChecker.h"
#include "grid/Pathfinding.h"

namespace varn {
namespace {

using nlohmann::json;
using Role = LevelRules::Obstacle::Role;

// Templates: 0 Wall 2 x 1, 1 Block 1 x 1, 2 Wire (hazard), 3 Mine, 4 Bunker 3 x 2, 5 Fence 10 x 1.
LevelRules Rules() {
    LevelRules rules;
    // The position in this list is the template number in a GroundObjs code, which is template *
    // 10000 + column * 100 + row. So 41888 is template 4, the Bunker, from column 18 and row 88;
    // being 3 wide it would need column 20, past the last one, 19. Reordering the list changes the
    // meaning of the codes below.
    rules.obstacles = std::vector<LevelRules::Obstacle>{
        {"Wall", 2, 1, Role::Cover, ""},   {"Block", 1, 1, Role::Cover, ""},
        {"Wire", 1, 1, Role::Hazard, ""},  {"Mine", 1, 1, Role::Mine, ""},
        {"Bunker", 3, 2, Role::Cover, ""}, {"Fence", 10, 1, Role::Cover, ""}};
    return rules;
}

// A wire hazard on every cell of a row: walkers cannot cross it, the player can.
json WireRow(int row) {
    json codes = json::array();
    // At column 7 of row 60 this gives 20000 + 700 + 60 = 20760. All 20 columns are filled, so no
    // gap is left to walk through.
    for (int x = 0; x < 20; ++x) codes.push_back(2 * 10000 + x * 100 + row);
    return codes;
}

// One record, where it stands in the list, and the exact report expected; empty lines mean that
// the checker must stay silent. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct FieldCase {
    const char* name;
    int position;  // record position: 0 is stage 0, 1 stage 1, 4 the boss stage
    json record;
    std::vector<std::string> lines;
};

std::vector<std::string> Check(const FieldCase& c, const LevelRules& rules) {
    json records = json::array();
    // The other records stay empty objects and must add no problems of their own. The position
    // matters, as the rules differ between the first stage, later ones and the boss stage.
    for (int i = 0; i < 15; ++i) records.push_back(i == c.position ? c.record : json::object());
    std::vector<std::string> lines;
    for (const auto& p : VarnLevelsChecker(rules).Check({{"VarnLevels", records}}).problems)
        lines.push_back(p.ToString());
    return lines;
}

class StageFieldCheckTest : public testing::TestWithParam<FieldCase> {};

TEST_P(StageFieldCheckTest, ReportsWhatTheFieldMakesImpossible) {
    // Whole lists are compared, so an extra problem or another order fails as well as a missing
    // one.
    EXPECT_EQ(Check(GetParam(), Rules()), GetParam().lines);
}

// In the wall cases two Fences of 10 cells, from columns 0 and 10, close the whole row. In
// pickUpsUnderCoverOrShutIn the cell (0, 60) is shut in by Walls on rows 59 and 61 and a Block at
// (1, 60), while the pick-up on the Wire at (7, 30) is fine. In noSoldierForTheSecondGroup the
// stand rows are 29, 52 and 73: row 60 belongs to group 2, but as the first soldier past 29 he
// opens group 1, and the next, at row 65, opens group 2, so only the first is reported.
INSTANTIATE_TEST_SUITE_P(
    Records, StageFieldCheckTest,
    testing::Values(
        FieldCase{"clean",
                  1,
                  {{"GroundObjs", {620, 11420, 20840, 31250, 41560}},
                   {"PickUps", {900730, 110840}},
                   {"Enemies", {722, 1145, 1260, 1480}}},
                  {}},
        FieldCase{"standCovered",
                  1,
                  {{"GroundObjs", {1029}}},
                  {"record 1: GroundObjs[0]: 1029: covers the general's stand 1 at (10, 29)"}},
        FieldCase{"secondAndThirdStandsCovered",
                  2,
                  {{"GroundObjs", {11052, 11073}}},
                  {"record 2: GroundObjs[0]: 11052: covers the general's stand 2 at (10, 52)",
                   "record 2: GroundObjs[1]: 11073: covers the general's stand 3 at (10, 73)"}},
        FieldCase{"runInCoveredFromTheSecondStage",
                  1,
                  {{"GroundObjs", {11012}}},
                  {"record 1: GroundObjs[0]: 11012: covers the general's run-in cell at (10, 12)"}},
        FieldCase{"noRunInOnTheFirstStage", 0, {{"GroundObjs", {11012}}}, {}},
        FieldCase{"exitCovered",
                  3,
                  {{"GroundObjs", {976}}},
                  {"record 3: GroundObjs[0]: 976: covers the exit gate at (10, 76)"}},
        FieldCase{"walkInCovered",
                  0,
                  {{"GroundObjs", {31005}}},
                  {"record 0: GroundObjs[0]: 31005: covers the player's walk-in at (10, 5)"}},
        FieldCase{"bossCellCoveredButNoStandsOnTheBossStage",
                  4,
                  {{"GroundObjs", {11026, 1029}}},
                  {"record 4: GroundObjs[0]: 11026: covers the boss's cell at (10, 26)"}},
        FieldCase{
            "wallAcrossTheField",
            1,
            {{"GroundObjs", {50040, 51040}}},
            {"record 1: GroundObjs: the general finds no path from the general's stand 1 (10, 29) to the "
             "general's stand 2 (10, 52)",
             "record 1: GroundObjs: the player finds no way from his start (10, 3) to the exit gate (10, "
             "76)"}},
        FieldCase{
            "wireAcrossTheFieldStopsOnlyTheGeneral",
            1,
            {{"GroundObjs", WireRow(60)}},
            {"record 1: GroundObjs: the general finds no path from the general's stand 2 (10, 52) to the "
             "general's stand 3 (10, 73)"}},
        FieldCase{
            "wallInFrontOfTheBoss",
            4,
            {{"GroundObjs", {50020, 51020}}},
            {"record 4: GroundObjs: the player finds no way from his start (10, 3) to the boss's cell (10, "
             "26)"}},
        FieldCase{"overlap",
                  1,
                  {{"GroundObjs", {620, 10720}}},
                  {"record 1: GroundObjs[1]: 10720: its footprint overlaps GroundObjs[0] (Wall)"}},
        FieldCase{
            "pastTheEdge",
            1,
            {{"GroundObjs", {41888, 1960}}},
            {"record 1: GroundObjs[0]: 41888: the footprint of Bunker (3 x 2 from (18, 88)) runs past the "
             "field's edge",
             "record 1: GroundObjs[1]: 1960: the footprint of Wall (2 x 1 from (19, 60)) runs past the "
             "field's edge"}},
        FieldCase{"soldierOnAnObstacleAndOutOfView",
                  1,
                  {{"GroundObjs", {620, 30921}}, {"Enemies", {720, 921, 1722}}},
                  {"record 1: Enemies[0]: 720: stands on GroundObjs[0] (Wall)",
                   "record 1: Enemies[1]: 921: stands on GroundObjs[1] (Mine)",
                   "record 1: Enemies[2]: 1722: column 17 lies outside the camera's view (columns 3 to 16)"}},
        FieldCase{
            "pickUpsUnderCoverOrShutIn",
            1,
            {{"GroundObjs", {620, 20730, 59, 10160, 61}}, {"PickUps", {900720, 910730, 920060}}},
            {"record 1: PickUps[0]: 900720: lies under GroundObjs[0] (Wall), where the player cannot go",
             "record 1: PickUps[2]: 920060: the player cannot reach it from his start (10, 3)"}},
        FieldCase{
            "firstSoldierBeyondTheFirstStandRow",
            1,
            {{"Enemies", {735, 840}}},
            {"record 1: Enemies[0]: 735: the first soldier lies beyond stand row 29: group 0 is empty, and "
             "waking it wakes every soldier"}},
        FieldCase{
            "noSoldierForTheSecondGroup",
            0,
            {{"Enemies", {720, 760, 765}}},
            {"record 0: Enemies[1]: 760: row 60 puts him in group 2, but the enemy manager wakes him with "
             "group 1 (each group opens at the first soldier beyond a stand row, one boundary per soldier)"}},
        FieldCase{"bossStageSoldiersAreNotGrouped", 4, {{"Enemies", {735, 760}}}, {}}),
    [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

TEST(StageFieldCheckTest, WithoutTheObstacleTemplatesOnlyTheGroupsAreChecked) {
    // With the templates these codes would cover stand 1 and wall off row 40, and the soldier in
    // column 17 would be out of view. Default rules hold no templates, so none of that is
    // reported. The soldier at row 35 still is, because grouping needs only the rows.
    const FieldCase c{"", 1, {{"GroundObjs", {1029, 50040, 51040}}, {"Enemies", {735, 1740}}}, {}};
    EXPECT_EQ(
        Check(c, LevelRules()),
        (std::vector<std::string>{"record 1: Enemies[0]: 735: the first soldier lies beyond stand row 29: "
                                  "group 0 is empty, and waking it wakes every soldier"}));
}

TEST(StageFieldCheckTest, TheGamesPathFinderIsLeftInPlace) {
    // Creating a path finder makes it the shared Instance. The checker searches paths too, so it
    // has to leave this one in place when it is done.
    Pathfinding game(20, 90);
    const FieldCase c{"", 1, {{"GroundObjs", {50040, 51040}}}, {}};
    // The two problems are the general's and the player's blocked paths. They prove that the path
    // search ran, without which the next check would show nothing.
    EXPECT_EQ(Check(c, Rules()).size(), 2u);
    EXPECT_EQ(Pathfinding::Instance, &game);
}

}  // namespace
}  // namespace varn
