#include "app/WalkGrid.h"

#include <gtest/gtest.h>

#include "grid/Pathfinding.h"

namespace varn {
namespace {

// The game's field: cell (0, 0)'s corner at world (-10, 0, 0).
constexpr Vector3 kCorner{-10, 0, 0};

TEST(WalkGridTest, CellsAndWorldPointsMatchTheField) {
    Pathfinding paths(20, 90);
    WalkGrid grid;
    grid.Read(paths, kCorner);
    int x = 0, y = 0;
    grid.CellOf({0.2f, 0, 45.7f}, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 45);
    EXPECT_EQ(grid.CentreOf(10, 45), Vector3(0.5f, 0, 45.5f));
    grid.CellOf({-50, 0, 200}, x, y);  // off the field: its nearest cell
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 89);
}

TEST(WalkGridTest, TheWayGoesRoundAWallThroughItsGap) {
    Pathfinding paths(20, 90);
    for (int x = 0; x < 19; ++x) paths.GetNode(x, 20)->SetIsWalkable(false);  // open at column 19
    WalkGrid grid;
    grid.Read(paths, kCorner);
    EXPECT_FALSE(grid.Walkable(5, 20));
    EXPECT_TRUE(grid.Walkable(19, 20));
    const Vector3 from = grid.CentreOf(2, 18);
    const Vector3 to = grid.CentreOf(2, 24);
    const Vector3 step = grid.Towards(from, to, 2);
    EXPECT_GT(step.x, from.x);  // first along the wall towards the gap
    EXPECT_LE(step.z, grid.CentreOf(2, 20).z - 1);
}

TEST(WalkGridTest, AGoalCloseByOrUnreachableIsHeadedForStraight) {
    Pathfinding paths(20, 90);
    for (int x = 0; x < 20; ++x) paths.GetNode(x, 20)->SetIsWalkable(false);  // no way through
    WalkGrid grid;
    grid.Read(paths, kCorner);
    const Vector3 to = grid.CentreOf(2, 30);
    EXPECT_EQ(grid.Towards(grid.CentreOf(2, 10), to), to);
    const Vector3 near = grid.CentreOf(3, 11);
    EXPECT_EQ(grid.Towards(grid.CentreOf(2, 10), near, 2), near);
}

TEST(WalkGridTest, CoverBetweenTwoPointsBlocksTheLineButNotBeside) {
    Pathfinding paths(20, 90);
    paths.GetNode(6, 19)->SetIsWalkable(false);  // sandbags in front of a soldier at (6, 20)
    paths.GetNode(7, 19)->SetIsWalkable(false);
    WalkGrid grid;
    grid.Read(paths, kCorner);
    const Vector3 soldier = grid.CentreOf(6, 20);
    EXPECT_FALSE(grid.ClearLine(grid.CentreOf(6, 10), soldier));
    EXPECT_TRUE(grid.ClearLine(grid.CentreOf(2, 20), soldier));  // from the side
    EXPECT_TRUE(grid.ClearLine(grid.CentreOf(6, 26), soldier));  // from behind
}

}  // namespace
}  // namespace varn
