/*
 * Tests the checker that looks through a level file and reports its problems as lines of text.
 * Each test builds a file of records, mostly with FileWith, spoils or replaces some of them, runs
 * Check and compares the complete list of messages, so both a missing and an extra report fail. A
 * file holds three missions of five stages, so record r belongs to mission r / 5 and stage r % 5.
 * Checks that depend on templates run with a LevelRules object, which the last test fills from
 * resource folders.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/VarnLevelsChecker.h"
#include "support/LevelRecords.h"
#include "support/TempFolders.h"

namespace varn {
namespace {

using nlohmann::json;

using test::FileWith;
using test::SaneRecord;

// Turns the report into its printed form, in the order found; the tests thereby fix the wording
// and the order of the messages as well.
std::vector<std::string> Lines(const VarnLevelsChecker::Report& report) {
    std::vector<std::string> lines;
    for (const auto& problem : report.problems) lines.push_back(problem.ToString());
    return lines;
}

// One record to place in a file and the exact messages it must cause; an empty list means that the
// record is accepted.
struct BrokenRecord {
    const char* name;
    json record;
    std::vector<std::string> lines;
};

class BrokenRecordTest : public testing::TestWithParam<BrokenRecord> {};

TEST_P(BrokenRecordTest, ReportsEachProblemOnItsOwnLine) {
    const BrokenRecord& c = GetParam();
    // The record goes in at index 3, so every expected message starts with "record 3". The
    // remaining records must cause no messages, as the "sane" case confirms.
    const auto report = VarnLevelsChecker().Check(FileWith(3, c.record));
    EXPECT_EQ(report.records, 15);
    EXPECT_EQ(Lines(report), c.lines);
}

// A code is id x 10000 + column x 100 + row: 32012 is id 3, column 20, row 12, one column too far.
// In "enemiesOutOfOrder" only 620 is reported, since each row is compared with the one just before
// it: 630 follows 620 correctly, though it is below 640. For the stand row, 780 (row 80) is the
// first beyond 73 and is allowed; just the enemies listed after it are reported.
INSTANTIATE_TEST_SUITE_P(
    Records, BrokenRecordTest,
    testing::Values(
        BrokenRecord{"sane", SaneRecord(), {}},
        BrokenRecord{"digitStringsAndNull", {{"GroundObjs", {"10315", nullptr, 7.0}}}, {}},
        BrokenRecord{
            "fraction",
            {{"GroundObjs", {10315, 7.5}}},
            {"record 3: GroundObjs[1]: 7.5 is not a whole number (a code is a JSON number or a string of "
             "digits)"}},
        BrokenRecord{
            "word",
            {{"SideObjs", {"12a", true, json::array()}}},
            {"record 3: SideObjs[0]: \"12a\" is not a whole number (a code is a JSON number or a string of "
             "digits)",
             "record 3: SideObjs[1]: true is not a whole number (a code is a JSON number or a string of "
             "digits)",
             "record 3: SideObjs[2]: [] is not a whole number (a code is a JSON number or a string of "
             "digits)"}},
        BrokenRecord{"tooBig",
                     {{"PickUps", {3000000000LL}}},
                     {"record 3: PickUps[0]: 3000000000 is beyond the 32-bit range"}},
        BrokenRecord{
            "negative",
            {{"GroundObjs", {-5}}},
            {"record 3: GroundObjs[0]: -5 is negative (an object code is id x 10000 + column x 100 + row)"}},
        BrokenRecord{
            "outsideTheField",
            {{"GroundObjs", {32012}}, {"PickUps", {900095}}},
            {"record 3: GroundObjs[0]: 32012: cell (20, 12) lies outside the field (columns 0 to 19, rows 0 "
             "to 89)",
             "record 3: PickUps[0]: 900095: cell (0, 95) lies outside the field (columns 0 to 19, rows 0 to "
             "89)"}},
        BrokenRecord{"notAList",
                     {{"Enemies", "620"}},
                     {"record 3: Enemies: a JSON string, not a list of codes (read as empty)"}},
        BrokenRecord{
            "unknownKey",
            {{"Enemys", {620}}},
            {"record 3: Enemys: unknown key (a record holds id, GroundObjs, SideObjs, PickUps, Enemies, "
             "EffectID)"}},
        BrokenRecord{"effectsAreNotCells", {{"EffectID", {-1, 99999}}}, {}},
        BrokenRecord{"idNumber", {{"id", 7}}, {"record 3: id: a JSON number, not a string (an id is text)"}},
        BrokenRecord{"idList", {{"id", {1}}}, {"record 3: id: a JSON array, not a string (an id is text)"}},
        BrokenRecord{
            "enemiesOutOfOrder",
            {{"Enemies", {640, 620, 630}}},
            {"record 3: Enemies[1]: row 20 comes after row 40 (Enemies[0]): soldiers are listed by rising "
             "row"}},
        BrokenRecord{"oneEnemyBeyondTheLastStandRow", {{"Enemies", {610, 640, 660, 780}}}, {}},
        BrokenRecord{
            "enemiesAfterTheThirdBoundary",
            {{"Enemies", {610, 640, 660, 780, 785, 786}}},
            {"record 3: Enemies[4]: listed after Enemies[3], which lies beyond the general's last stand row "
             "73: there is no fourth group boundary",
             "record 3: Enemies[5]: listed after Enemies[3], which lies beyond the general's last stand row "
             "73: there is no fourth group boundary"}}),
    [](const testing::TestParamInfo<BrokenRecord>& info) { return std::string(info.param.name); });

TEST(VarnLevelsCheckerTest, TooFewRecordsIsOneProblem) {
    // Index -1 places no special record. The string added next is not counted as a record, so the
    // total stays 12, and the message names index 12, the first one missing, instead of giving a
    // line for each of the three.
    json file = FileWith(-1, json(), 12);
    file["VarnLevels"].push_back("not a record");
    const auto report = VarnLevelsChecker().Check(file);
    EXPECT_EQ(report.records, 12);
    EXPECT_EQ(Lines(report),
              (std::vector<std::string>{
                  "record 12: missing: the file holds 12 records, 3 missions of 5 stages need 15"}));
}

// A wrong outer shape throws instead of being reported as a problem: a file that is an array, one
// without "VarnLevels", and one where that key holds an object.
TEST(VarnLevelsCheckerTest, ADocumentThatIsNotALevelFileIsRejected) {
    const VarnLevelsChecker checker;
    EXPECT_THROW(checker.Check(json::array()), std::invalid_argument);
    EXPECT_THROW(checker.Check({{"Levels", json::array()}}), std::invalid_argument);
    EXPECT_THROW(checker.Check({{"VarnLevels", {{"a", 1}}}}), std::invalid_argument);
}

TEST(VarnLevelsCheckerTest, TemplateIndexesAreCheckedWhereTheTemplatesAreKnown) {
    LevelRules rules;
    // Two obstacle templates allow the indexes 0 and 1 in all missions. The other two lists have
    // one entry per mission, where nullopt means the number is not known and the check is left
    // out.
    rules.obstacles = std::vector<LevelRules::Obstacle>(2);
    rules.sideObjectTemplates = {4, std::nullopt, 1};
    rules.soldierTemplates = {1, 1, 1};
    // Stands in for the resource folders: just one gun and one pick-up exist, so the ids 23 and 91
    // in the record must be reported.
    rules.templateExists = [](const std::string& path) {
        return path == "Guns/Gun11" || path == "PickUps/PickUp90";
    };
    // The ids choose different folders for pick-ups: 110730 (id 11) is looked up as Guns/Gun11,
    // 900850 (id 90) as PickUps/PickUp90. Side object 30204 has id 3, which fits four templates
    // but not one. Enemy 620 has id 0 and fits; 10635 has id 1 and is beyond a single template.
    const json record = {{"GroundObjs", {10315, 21340, 121340}},  // ids 1, 2 and 12: templates 1, 2, 2
                         {"SideObjs", {30204}},
                         {"PickUps", {110730, 900850, 910850, 230730}},
                         {"Enemies", {620, 10635}}};
    json file = FileWith(-1, json(), 15, json::object());
    file["VarnLevels"][0] = record;   // mission 0: four side-object templates
    file["VarnLevels"][5] = record;   // mission 1: side objects not known
    file["VarnLevels"][14] = record;  // mission 2: one side-object template
    // The same record gives five lines in missions 0 and 1 but six in mission 2, where the side
    // object is checked against one template. Within a record the order is ground, side objects,
    // pick-ups, enemies, and then the index in the list.
    const std::vector<std::string> expected = {
        "record 0: GroundObjs[1]: 21340: template 2 (id 2) is beyond the ground manager's obstacle templates "
        "(2 templates)",
        "record 0: GroundObjs[2]: 121340: template 2 (id 12) is beyond the ground manager's obstacle "
        "templates (2 templates)",
        "record 0: PickUps[2]: 910850: pick-up id 91 has no template PickUps/PickUp91",
        "record 0: PickUps[3]: 230730: pick-up id 23 has no template Guns/Gun23",
        "record 0: Enemies[1]: 10635: template 1 (id 1) is beyond the templates in Enemies/Lvl0/Soldier (1 "
        "template)",
        "record 5: GroundObjs[1]: 21340: template 2 (id 2) is beyond the ground manager's obstacle templates "
        "(2 templates)",
        "record 5: GroundObjs[2]: 121340: template 2 (id 12) is beyond the ground manager's obstacle "
        "templates (2 templates)",
        "record 5: PickUps[2]: 910850: pick-up id 91 has no template PickUps/PickUp91",
        "record 5: PickUps[3]: 230730: pick-up id 23 has no template Guns/Gun23",
        "record 5: Enemies[1]: 10635: template 1 (id 1) is beyond the templates in Enemies/Lvl1/Soldier (1 "
        "template)",
        "record 14: GroundObjs[1]: 21340: template 2 (id 2) is beyond the ground manager's obstacle "
        "templates (2 templates)",
        "record 14: GroundObjs[2]: 121340: template 2 (id 12) is beyond the ground manager's obstacle "
        "templates (2 templates)",
        "record 14: SideObjs[0]: 30204: template 3 (id 3) is beyond the templates in Ground/SideObjs/Lvl2 (1 "
        "template)",
        "record 14: PickUps[2]: 910850: pick-up id 91 has no template PickUps/PickUp91",
        "record 14: PickUps[3]: 230730: pick-up id 23 has no template Guns/Gun23",
        "record 14: Enemies[1]: 10635: template 1 (id 1) is beyond the templates in Enemies/Lvl2/Soldier (1 "
        "template)",
    };
    EXPECT_EQ(Lines(VarnLevelsChecker(rules).Check(file)), expected);
}

TEST(VarnLevelsCheckerTest, OnTheBossStageOnlySoldiersThatStartAwakeMayStand) {
    LevelRules rules;
    // Missions 0 and 1 have two soldier templates, the first passive and the second awake; nothing
    // is known of mission 2. The template counts are high enough that no index error mixes with
    // the result.
    rules.soldierTemplates = {2, 2, std::nullopt};
    rules.soldierStartsPassive = {std::vector<bool>{true, false}, std::vector<bool>{true, false},
                                  std::nullopt};
    const json record = {{"Enemies", {620, 10635}}};  // template 0 starts passive, template 1 awake
    json file = FileWith(-1, json(), 15, json::object());
    file["VarnLevels"][3] = record;  // mission 0, stage 3: the general wakes them
    file["VarnLevels"][4] = record;  // mission 0, the boss stage
    // Mission 1's boss stage holds just the awake soldier, so it passes although the mission also
    // has a passive template.
    file["VarnLevels"][9] = {{"Enemies", {10635}}};
    file["VarnLevels"][14] = record;  // mission 2: the templates are not known
    // Of the five soldiers on known boss stages and stage 3, only the passive one in record 4 is
    // reported; the same soldier in record 3 is accepted.
    const std::vector<std::string> expected = {
        "record 4: Enemies[0]: 620: template 0 starts passive, and nothing wakes a soldier on the boss "
        "stage: "
        "he would never fight and the stage could not end",
    };
    EXPECT_EQ(Lines(VarnLevelsChecker(rules).Check(file)), expected);
}

TEST(VarnLevelsCheckerTest, TemplateCountsComeFromTheResourceFolders) {
    TempFolders folders;
    const auto resources = folders.root / "assets" / "resources";
    // The passive flag is read from the VarnEnemy component in the template's root. Gunner's empty
    // object below has no such component and counts as awake, yet it still counts as a template.
    TempFolders::Write(resources / "Enemies" / "Lvl0" / "Soldier" / "Rifleman.prefab.json",
                       R"({"root": {"components": [{"component": "VarnEnemy", "Passive": true}]}})");
    TempFolders::Write(resources / "Enemies" / "Lvl0" / "Soldier" / "Gunner.prefab.json", "{}");
    TempFolders::Write(resources / "Guns" / "Gun11.prefab.json", "{}");
    TempFolders::Write(resources / "Ground" / "SideObjs" / "Lvl0" / "Tree1.svg", "<svg/>");
    TempFolders::Write(resources / "PickUps" / "Card91.svg", "<svg/>");
    const LevelRules rules = LevelRules::FromResources(resources);
    // Missing soldier folders count as 0 templates, not as unknown, so an enemy listed for those
    // missions would be reported.
    EXPECT_EQ(rules.soldierTemplates, (std::vector<std::optional<int>>{2, 0, 0}));
    // In name order, Gunner (unreadable: counted awake) then Rifleman.
    ASSERT_EQ(rules.soldierStartsPassive.size(), 3u);
    EXPECT_EQ(rules.soldierStartsPassive[0], (std::vector<bool>{false, true}));
    EXPECT_EQ(rules.soldierStartsPassive[1], std::vector<bool>{});
    EXPECT_EQ(rules.sideObjectTemplates,  // pictures but no templates: not checked
              (std::vector<std::optional<int>>{std::nullopt, std::nullopt, std::nullopt}));
    // Guns holds a template, so its names are checked and Gun12 is refused. PickUps holds just a
    // picture, so even PickUp91, which has no template there, is accepted.
    EXPECT_TRUE(rules.templateExists("Guns/Gun11"));
    EXPECT_FALSE(rules.templateExists("Guns/Gun12"));
    EXPECT_TRUE(rules.templateExists("PickUps/PickUp91"));  // pictures but no templates: not checked
    // The folders say nothing of the obstacle templates, so this field stays unset; a caller that
    // wants ground ids checked must fill it in.
    EXPECT_FALSE(rules.obstacles);
}

}  // namespace
}  // namespace varn
