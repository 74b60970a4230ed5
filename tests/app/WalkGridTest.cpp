#include "app/WalkGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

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

// A field of scattered cover, walls with gaps and a walled-in pocket.
Pathfinding& ClutteredField(Pathfinding& paths) {
    uint32_t state = 12345;
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 20; ++x) {
            state = state * 1664525u + 1013904223u;
            if ((state >> 24) % 5 == 0) paths.GetNode(x, y)->SetIsWalkable(false);
        }
    }
    for (int x = 0; x < 18; ++x) paths.GetNode(x, 40)->SetIsWalkable(false);
    for (int x = 3; x < 20; ++x) paths.GetNode(x, 60)->SetIsWalkable(false);
    for (int x = 14; x < 20; ++x) paths.GetNode(x, 80)->SetIsWalkable(false);  // the pocket's lid
    for (int y = 80; y < 90; ++y) paths.GetNode(14, y)->SetIsWalkable(false);
    return paths;
}

// One grid asked again and again carries its search on; a fresh grid for every question searches
// from scratch. They agree everywhere, from open and blocked cells, near and far, and into the pocket.
TEST(WalkGridTest, ACarriedOnSearchGivesTheSameStepsAsAFreshOne) {
    Pathfinding paths(20, 90);
    ClutteredField(paths);
    WalkGrid kept;
    kept.Read(paths, kCorner);
    const std::pair<int, int> goals[] = {{10, 45}, {2, 85}, {17, 85}, {0, 0}, {19, 89}, {5, 40}};
    int checked = 0;
    for (const auto& [gx, gy] : goals) {
        const Vector3 to = kept.CentreOf(gx, gy);
        for (int y = 0; y < 90; y += 3) {
            for (int x = (y / 3) % 2; x < 20; x += 2) {
                const Vector3 from = kept.CentreOf(x, y) + Vector3(0.2f, 0, -0.3f);
                WalkGrid fresh;
                fresh.Read(paths, kCorner);
                const int lookAhead = 1 + (x + y) % 3;
                ASSERT_EQ(kept.Towards(from, to, lookAhead), fresh.Towards(from, to, lookAhead))
                    << "from cell (" << x << ", " << y << ") to (" << gx << ", " << gy << ")";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace varn
