/*
 * Pins down the path search by hand-worked cases, from its building blocks up to whole searches.
 * Neighbour order, the choice among equal fCosts and the walk back along cameFromNode together
 * decide which of several equally cheap paths is returned, so the tests fix exact cells and not
 * just costs. The nodes belong to the finder and are reused by later searches, while walkability
 * set on them stays until changed. The fixture gives each test a fresh 20 by 90 field; a test that
 * needs several layouts builds its own finders.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "grid/Pathfinding.h"

namespace varn {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// Turns node pointers into coordinates, which can be written out as expected values and are
// readable in a failure message.
Cells CellsOf(const std::vector<PathNode*>& path) {
    Cells cells;
    for (const PathNode* node : path) cells.emplace_back(node->x, node->y);
    return cells;
}

class PathfindingTest : public testing::Test {
protected:
    // Cells must lie on the field, because the result of GetNode is dereferenced unchecked and is
    // null outside it.
    void Block(const Cells& cells) {
        for (const auto& [x, y] : cells) pathfinding.GetNode(x, y)->SetIsWalkable(false);
    }

    Pathfinding pathfinding{20, 90};
};

TEST_F(PathfindingTest, BuildsTheBattlefieldGridAndBecomesTheInstance) {
    EXPECT_EQ(Pathfinding::Instance, &pathfinding);
    EXPECT_EQ(pathfinding.GetGrid().GetWidth(), 20);
    EXPECT_EQ(pathfinding.GetGrid().GetHeight(), 90);
    EXPECT_EQ(pathfinding.GetGrid().GetCellSize(), 10.0f);
    EXPECT_EQ(pathfinding.GetNode(7, 8)->ToString(), "7,8");
    EXPECT_EQ(pathfinding.GetNode(20, 0), nullptr);
    {
        // The newest finder takes over Instance. Its destructor clears the pointer and does not
        // restore the previous one, so Instance is null afterwards even though the fixture's
        // finder is still alive.
        Pathfinding later(5, 5);
        EXPECT_EQ(Pathfinding::Instance, &later);
    }
    EXPECT_EQ(Pathfinding::Instance, nullptr);  // never left pointing at a destroyed finder
}

TEST_F(PathfindingTest, DistanceCostIsOctile) {
    struct Case {
        int ax, ay, bx, by, cost;
    };
    // The shorter side is walked diagonally and the rest straight: from 5,2 to 2,7 is 3 by 5, so 3
    // steps of 14 and 2 of 10 make 62. Differences count the same in either direction.
    const Case cases[] = {{0, 0, 0, 0, 0},
                          {0, 0, 1, 0, 10},
                          {0, 0, 1, 1, 14},
                          {0, 0, 3, 1, 34},
                          {10, 12, 10, 29, 170},
                          {19, 89, 0, 0, 14 * 19 + 10 * 70},
                          {5, 2, 2, 7, 14 * 3 + 10 * 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(Pathfinding::CalculateDistanceCost(*pathfinding.GetNode(c.ax, c.ay),
                                                     *pathfinding.GetNode(c.bx, c.by)),
                  c.cost)
            << c.ax << "," << c.ay << " to " << c.bx << "," << c.by;
    }
}

TEST_F(PathfindingTest, NeighboursComeLeftThenRightThenBelowAndAbove) {
    struct Case {
        int x, y;
        Cells neighbours;
    };
    // Cells off the field are left out and the others keep their order. This order feeds the open
    // list, so changing it changes the paths returned on ties.
    const Case cases[] = {
        {5, 5, {{4, 5}, {4, 4}, {4, 6}, {6, 5}, {6, 4}, {6, 6}, {5, 4}, {5, 6}}},
        {0, 0, {{1, 0}, {1, 1}, {0, 1}}},
        {19, 89, {{18, 89}, {18, 88}, {19, 88}}},
        {0, 40, {{1, 40}, {1, 39}, {1, 41}, {0, 39}, {0, 41}}},
    };
    // One vector is used for all cases, so GetNeighbourList has to empty it first: the corner's
    // three neighbours would otherwise follow the eight of the case before.
    std::vector<PathNode*> neighbours;
    for (const Case& c : cases) {
        pathfinding.GetNeighbourList(*pathfinding.GetNode(c.x, c.y), neighbours);
        EXPECT_EQ(CellsOf(neighbours), c.neighbours) << c.x << "," << c.y;
    }
}

TEST_F(PathfindingTest, LowestFCostNodeIsTheFirstOfEquals) {
    PathNode* a = pathfinding.GetNode(0, 0);
    PathNode* b = pathfinding.GetNode(1, 0);
    PathNode* c = pathfinding.GetNode(2, 0);
    a->fCost = 30;
    b->fCost = 20;
    c->fCost = 20;
    // Two nodes share the cost 20, and their place in the list decides; swapping them below gives
    // the other. An empty list gives null.
    EXPECT_EQ(Pathfinding::GetLowestFCostNode({a, b, c}), b);
    EXPECT_EQ(Pathfinding::GetLowestFCostNode({c, a, b}), c);
    EXPECT_EQ(Pathfinding::GetLowestFCostNode({}), nullptr);
}

TEST_F(PathfindingTest, CalculatePathRunsFromTheStart) {
    PathNode* a = pathfinding.GetNode(0, 0);
    PathNode* b = pathfinding.GetNode(1, 1);
    PathNode* c = pathfinding.GetNode(2, 1);
    // A null link marks the start and stops the walk back, so a stale one here would lengthen the
    // path.
    a->cameFromNode = nullptr;
    b->cameFromNode = a;
    c->cameFromNode = b;
    EXPECT_EQ(Pathfinding::CalculatePath(*c), (std::vector<PathNode*>{a, b, c}));
}

TEST_F(PathfindingTest, FindsPathsOnAnOpenField) {
    struct Case {
        int sx, sy, ex, ey;
        Cells path;
        int cost;
    };
    Cells straight;
    // Eighteen cells are seventeen steps of 10, hence the cost of 170 below.
    for (int y = 12; y <= 29; ++y) straight.emplace_back(10, y);
    // From 0,0 to 3,1 the cells 1,0 and 1,1 both get fCost 34 (10 + 24 and 14 + 20), and 1,0 was
    // opened first. Later 2,0 reaches the end at 34 before 2,1 can offer the same cost, which is
    // not enough to replace it.
    const Case cases[] = {
        {10, 12, 10, 29, straight, 170},
        // The diagonal comes last: equal fCosts go to the node opened first.
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}, 34},
        {0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, 56},
        {6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}, {2, 3}}, 40},
        {7, 7, 7, 7, {{7, 7}}, 0},
    };
    for (const Case& c : cases) {
        const auto path = pathfinding.FindPath(c.sx, c.sy, c.ex, c.ey);
        ASSERT_TRUE(path) << c.sx << "," << c.sy << " to " << c.ex << "," << c.ey;
        EXPECT_EQ(CellsOf(*path), c.path);
        EXPECT_EQ(path->back()->gCost, c.cost);
    }
}

TEST_F(PathfindingTest, GoesRoundTheEndOfAWall) {
    Cells wall;
    // Leaves 19,20 as the one gap. Getting there from 2,15 is 17 by 5, so 5 diagonal and 12
    // straight steps cost 190; the way back mirrors it, giving 380 in all and 34 steps over 35
    // cells.
    for (int x = 0; x <= 18; ++x) wall.emplace_back(x, 20);
    Block(wall);

    const auto path = pathfinding.FindPath(2, 15, 2, 25);
    ASSERT_TRUE(path);
    const Cells cells = CellsOf(*path);
    EXPECT_EQ(cells.size(), 35u);
    EXPECT_EQ(path->back()->gCost, 380);
    EXPECT_EQ(cells.front(), std::make_pair(2, 15));
    EXPECT_EQ(cells.back(), std::make_pair(2, 25));
    const auto at = std::find(cells.begin(), cells.end(), std::make_pair(19, 20));
    ASSERT_NE(at, cells.end());
    EXPECT_EQ(*(at - 1), std::make_pair(18, 19));
    EXPECT_EQ(*(at + 1), std::make_pair(18, 21));
    for (const PathNode* node : *path) EXPECT_TRUE(node->isWalkable) << node->ToString();
}

TEST_F(PathfindingTest, StepsDiagonallyBetweenTwoBlockedCorners) {
    // The two blocked cells are the corners the diagonal step squeezes between. Walls joined only
    // at their corners therefore do not stop a path.
    Block({{5, 5}, {6, 6}});
    const auto path = pathfinding.FindPath(5, 6, 6, 5);
    ASSERT_TRUE(path);
    EXPECT_EQ(CellsOf(*path), (Cells{{5, 6}, {6, 5}}));
    EXPECT_EQ(path->back()->gCost, 14);
}

TEST_F(PathfindingTest, GivesNoneWhenTheEndCannotBeReached) {
    struct Case {
        std::string name;
        Cells blocked;
        int sx, sy, ex, ey;
    };
    // Walling in the end takes all eight neighbours, since a diagonal gap would let the path in.
    // Ends off the field give no path instead of being clamped to it.
    const Case cases[] = {
        {"end walled in",
         {{9, 9}, {9, 10}, {9, 11}, {10, 9}, {10, 11}, {11, 9}, {11, 10}, {11, 11}},
         2,
         2,
         10,
         10},
        {"end blocked", {{10, 10}}, 2, 2, 10, 10},
        {"end outside", {}, 2, 2, 2, 95},
        {"start outside", {}, -1, 0, 2, 2},
        {"end beyond last column", {}, 0, 0, 20, 0},
    };
    for (const Case& c : cases) {
        // A finder of its own keeps the blocked cells of one case out of the next.
        Pathfinding finder(20, 90);
        for (const auto& [x, y] : c.blocked) finder.GetNode(x, y)->SetIsWalkable(false);
        EXPECT_FALSE(finder.FindPath(c.sx, c.sy, c.ex, c.ey)) << c.name;
    }
}

TEST_F(PathfindingTest, ABlockedStartStillWalksOff) {
    // Walkability is checked on the cells stepped onto, not on the start, so something standing on
    // a blocked cell can still leave it.
    Block({{4, 4}});
    const auto path = pathfinding.FindPath(4, 4, 4, 6);
    ASSERT_TRUE(path);
    EXPECT_EQ(CellsOf(*path), (Cells{{4, 4}, {4, 5}, {4, 6}}));
}

TEST_F(PathfindingTest, SearchesReuseTheNodesAndLeaveWalkabilityAlone) {
    Block({{3, 0}, {3, 1}, {3, 2}});
    const Cells first = CellsOf(*pathfinding.FindPath(0, 0, 6, 0));
    // An unrelated search runs in between; costs and links left in the shared nodes must not
    // affect the repeat.
    pathfinding.FindPath(19, 89, 0, 89);
    const auto again = pathfinding.FindPath(0, 0, 6, 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(CellsOf(*again), first);
    // The wall fills rows 0 to 2 of column 3, so the path climbs to 3,3 and comes down again: six
    // diagonal steps of 14.
    EXPECT_EQ(again->back()->gCost, 84);
    EXPECT_EQ(&*again->front(), pathfinding.GetNode(0, 0));
    EXPECT_FALSE(pathfinding.GetNode(3, 1)->isWalkable);
    EXPECT_TRUE(pathfinding.GetNode(3, 3)->isWalkable);
}

TEST_F(PathfindingTest, FindsWorldPathsBetweenCellCentres) {
    const auto points = pathfinding.FindPath(Vector3(5, 5, 0), Vector3(29, 1, 0));
    ASSERT_TRUE(points);
    // Positions are reduced to cells first, 0,0 and 2,0 here, and the points returned are cell *
    // 10 + 5. The last one is therefore 25,5 and not the 29,1 asked for; z becomes 5 as well.
    EXPECT_EQ(*points, (std::vector<Vector3>{{5, 5, 5}, {15, 5, 5}, {25, 5, 5}}));
    // An x of -1 rounds down to column -1, so there is no path.
    EXPECT_FALSE(pathfinding.FindPath(Vector3(5, 5, 0), Vector3(-1, 5, 0)));
}

}  // namespace
}  // namespace varn
