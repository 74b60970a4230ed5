/*
 * Loads scene files and checks the level rules and warnings that come out of them. Each test hands
 * LevelContent::Load a resources folder and a scene path, then reads the result; nothing is
 * carried from one test to the next. The obstacle list is optional, and its absence means the
 * obstacles are unknown, which differs from an empty list. Cells are single numbers, column * 100
 * + row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/LevelContent.h"

namespace varn {
namespace {

using Role = LevelRules::Obstacle::Role;

const std::filesystem::path kContent =
    std::filesystem::path(VARN_SOURCE_DIR) / "tests/fixtures/levels/content";

TEST(LevelContentTest, ObstaclesAndCellsComeFromTheScene) {
    const LevelContent content =
        LevelContent::Load(kContent / "resources", kContent / "scenes/main.scene.json");
    // The message is evaluated when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(content.warnings.empty()) << content.warnings.front();
    const LevelRules& rules = content.rules;
    ASSERT_TRUE(rules.obstacles);
    ASSERT_EQ(rules.obstacles->size(), 3u);
    const auto& wall = (*rules.obstacles)[0];
    EXPECT_EQ(wall.name, "Wall");
    EXPECT_EQ(wall.gridX, 2);
    EXPECT_EQ(wall.gridY, 1);
    EXPECT_EQ(wall.role, Role::Cover);
    EXPECT_EQ(wall.picture, "Ground/Obstacles/Wall");
    EXPECT_EQ((*rules.obstacles)[1].role, Role::Hazard);
    EXPECT_EQ((*rules.obstacles)[1].picture, "");
    EXPECT_EQ((*rules.obstacles)[2].role, Role::Mine);  // a trigger on the mines' layer
    // The level start at world (2, 0, 10) with the grid's corner at (-10, 0, 0): the player starts
    // 3 units back, on cell (12, 7), and walks in to (12, 10).
    EXPECT_EQ(rules.playerStartCell, 1207);
    // Column 12, row 10 gives 12 * 100 + 10 = 1210.
    EXPECT_EQ(rules.walkInEndCell, 1210);
    EXPECT_EQ(rules.standCells, (std::array<int, 3>{1130, 1150, 1170}));
    EXPECT_EQ(rules.exitCell, 1180);
    EXPECT_EQ(rules.runInCell, 1115);
    EXPECT_EQ(rules.bossCell, 1026);  // not authored: the game's constant
}

// One bad entry drops the whole list and not just that entry, so that no rule is judged against
// half the obstacles. The warning names the object, the component and the index.
TEST(LevelContentTest, AListWithATemplateThatIsNotThereLeavesTheObstaclesUnknown) {
    const LevelContent content =
        LevelContent::Load(kContent / "resources", kContent / "scenes/broken-list.scene.json");
    EXPECT_FALSE(content.rules.obstacles);
    ASSERT_EQ(content.warnings.size(), 1u);
    EXPECT_NE(content.warnings[0].find(
                  "Managers: VarnGroundManager: GroundObjPrefabs[1]: not a GroundObj template"),
              std::string::npos)
        << content.warnings[0];
}

// A scene that is not there is no problem to report: no warning is given and the built-in cells
// are used, such as 1003 for column 10, row 3.
TEST(LevelContentTest, WithoutASceneTheDefaultsStand) {
    const LevelContent content =
        LevelContent::Load(kContent / "resources", kContent / "scenes/none.scene.json");
    EXPECT_TRUE(content.warnings.empty());
    EXPECT_FALSE(content.rules.obstacles);
    EXPECT_EQ(content.rules.playerStartCell, 1003);
    EXPECT_EQ(content.rules.exitCell, 1076);
}

TEST(LevelContentTest, TheGamesSceneNamesItsObstacleTemplates) {
    const std::filesystem::path assets = std::filesystem::path(VARN_SOURCE_DIR) / "assets";
    const LevelContent content = LevelContent::Load(assets / "resources", assets / "scenes/main.scene.json");
    EXPECT_TRUE(content.warnings.empty()) << content.warnings.front();
    ASSERT_TRUE(content.rules.obstacles);
    EXPECT_EQ(content.rules.obstacles->size(), 10u);
    // This equals the default cell, so it is the obstacle list above that shows the scene was
    // really read.
    EXPECT_EQ(content.rules.playerStartCell, 1003);
    EXPECT_EQ(content.rules.walkInEndCell, 1006);
    for (const auto& o : *content.rules.obstacles) EXPECT_FALSE(o.picture.empty()) << o.name;
}

}  // namespace
}  // namespace varn
