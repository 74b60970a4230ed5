/*
 * Checks the generic grid and the path node stored in it. Most tests build a small grid through a
 * factory callback, then read cells back by index or world position and record change events in a
 * local vector or counter. Handlers registered on a grid stay in force until they are removed by
 * the handle they were given, and may do so in the middle of a call. The last test joins both
 * types: a node keeps a pointer to its grid and reports its own changes through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "grid/Grid.h"
#include "grid/PathNode.h"

namespace varn {
namespace {

// The -1 defaults lie outside any grid, so a cell the factory did not fill cannot pass for a real
// one. The value tells a stored cell from a freshly made one.
struct Cell {
    int x = -1;
    int y = -1;
    int value = 0;
};

Grid<Cell> MakeGrid(int width, int height, float cellSize = 1.0f, Vector3 origin = Vector3::Zero()) {
    return Grid<Cell>(width, height, cellSize, origin, [](Grid<Cell>&, int x, int y) { return Cell{x, y}; });
}

TEST(GridTest, CreatesCellsColumnByColumn) {
    std::vector<std::pair<int, int>> order;
    // The factory runs during construction and notes its calls, which shows x as the outer loop
    // and y as the inner one.
    Grid<Cell> grid(2, 3, 1.0f, Vector3::Zero(), [&order](Grid<Cell>&, int x, int y) {
        order.emplace_back(x, y);
        return Cell{x, y};
    });
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(grid.GetWidth(), 2);
    EXPECT_EQ(grid.GetHeight(), 3);
    EXPECT_EQ(grid.GetCellSize(), 1.0f);
    EXPECT_EQ(grid.GetGridObject(1, 2)->x, 1);
    EXPECT_EQ(grid.GetGridObject(1, 2)->y, 2);
}

TEST(GridTest, CellsOutsideTheGridAreNone) {
    Grid<Cell> grid = MakeGrid(20, 90);
    // Each index is tried just past its edge. With a flat index of x * 90 + y alone, 0,90 would
    // pass for 1,0 and 3,95 for 4,5, so both coordinates need their own range check.
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {20, 0}, {0, 90}, {3, 95}};
    for (const auto& [x, y] : outside) EXPECT_EQ(grid.GetGridObject(x, y), nullptr) << x << "," << y;
    EXPECT_NE(grid.GetGridObject(19, 89), nullptr);
}

TEST(GridTest, SetGridObjectStoresAndRaisesTheChange) {
    Grid<Cell> grid = MakeGrid(4, 4);
    std::vector<std::pair<int, int>> changes;
    grid.AddOnGridObjectChanged(
        [&changes](const OnGridObjectChangedEventArgs& e) { changes.emplace_back(e.x, e.y); });

    grid.SetGridObject(2, 3, Cell{2, 3, 7});
    grid.SetGridObject(4, 0, Cell{4, 0, 9});  // outside: nothing
    // Raises the event without storing anything, so it adds a second entry to the changes, while
    // the rejected write above adds none.
    grid.TriggerGridObjectChanged(1, 1);

    EXPECT_EQ(grid.GetGridObject(2, 3)->value, 7);
    const std::vector<std::pair<int, int>> expected = {{2, 3}, {1, 1}};
    EXPECT_EQ(changes, expected);
}

TEST(GridTest, RemovedHandlersAreNotCalled) {
    Grid<Cell> grid = MakeGrid(4, 4);
    int first = 0;
    int second = 0;
    const int handle =
        grid.AddOnGridObjectChanged([&first](const OnGridObjectChangedEventArgs&) { ++first; });
    grid.AddOnGridObjectChanged([&second](const OnGridObjectChangedEventArgs&) { ++second; });
    // Both handlers hear this one; after the removal the second alone hears the next, hence 1 and
    // 2.
    grid.TriggerGridObjectChanged(0, 0);
    grid.RemoveOnGridObjectChanged(handle);
    grid.TriggerGridObjectChanged(0, 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

// A lone handler or one of two may take itself off while it runs; what it holds lives until it
// returns (a sanitizer build catches it read after being freed).
TEST(GridTest, AHandlerMayRemoveItselfWhileCalled) {
    for (const int others : {0, 1}) {
        Grid<Cell> grid = MakeGrid(4, 4);
        std::vector<std::string> heard;
        // Captured by reference, because the handle is known only after the lambda has been built
        // and registered.
        int handle = -1;
        handle = grid.AddOnGridObjectChanged(
            [&grid, &heard, &handle, name = std::string(40, 'h')](const OnGridObjectChangedEventArgs&) {
                // Removal comes before the read of name on purpose: the captures must outlive it.
                // Forty characters exceed the usual small-string buffer, so the text sits on the
                // heap, where a read after freeing can be caught.
                grid.RemoveOnGridObjectChanged(handle);
                heard.push_back(name);
            });
        for (int i = 0; i < others; ++i)
            grid.AddOnGridObjectChanged([](const OnGridObjectChangedEventArgs&) {});
        grid.TriggerGridObjectChanged(0, 0);
        // A handler that was still registered would add a second entry here.
        grid.TriggerGridObjectChanged(1, 1);
        EXPECT_EQ(heard, std::vector<std::string>{std::string(40, 'h')}) << others;
    }
}

TEST(GridTest, ConvertsBetweenCellsAndWorldPositions) {
    // With cells of 10 and this origin, cell 3,4 starts at 5 + 30 and -5 + 40, which is 35,35. The
    // z of the origin carries over unchanged.
    Grid<Cell> grid = MakeGrid(20, 90, 10.0f, Vector3(5, -5, 2));
    EXPECT_EQ(grid.GetWorldPosition(0, 0), Vector3(5, -5, 2));
    EXPECT_EQ(grid.GetWorldPosition(3, 4), Vector3(35, 35, 2));

    struct Case {
        Vector3 world;
        int x, y;
    };
    // Positions are rounded down, not towards zero: 4.9 lies 0.1 left of the origin and gives
    // column -1, where truncation would give 0. The z of 99 has no influence.
    const Case cases[] = {
        {{5, -5, 0}, 0, 0}, {{14.9f, 4.9f, 0}, 0, 0}, {{15, 5, 99}, 1, 1}, {{4.9f, -5.1f, 0}, -1, -1}};
    for (const Case& c : cases) {
        const GridXY xy = grid.GetXY(c.world);
        EXPECT_EQ(xy.x, c.x) << c.world.x;
        EXPECT_EQ(xy.y, c.y) << c.world.y;
    }

    // (36 - 5) / 10 and (46 + 5) / 10 round down to 3,5. The point 39,54 below gives 3.4 and 5.9,
    // the same cell.
    grid.SetGridObject(Vector3(36, 46, 0), Cell{3, 5, 4});
    EXPECT_EQ(grid.GetGridObject(3, 5)->value, 4);
    EXPECT_EQ(grid.GetGridObject(Vector3(39, 54, 0))->value, 4);
    // The world's zero point is left of this grid's origin, so it falls in column -1.
    EXPECT_EQ(grid.GetGridObject(Vector3(0, 0, 0)), nullptr);
}

TEST(PathNodeTest, StartsWalkableWithNoCostsAndReportsChanges) {
    Grid<PathNode> grid(20, 90, 10.0f, Vector3::Zero(),
                        [](Grid<PathNode>& g, int x, int y) { return PathNode(g, x, y); });
    PathNode& node = *grid.GetGridObject(3, 45);
    // The factory must be handed the grid itself, not a copy, or the node would raise its changes
    // on the wrong object.
    EXPECT_EQ(node.grid, &grid);
    EXPECT_TRUE(node.isWalkable);
    EXPECT_EQ(node.gCost + node.hCost + node.fCost, 0);
    EXPECT_EQ(node.cameFromNode, nullptr);
    EXPECT_EQ(node.ToString(), "3,45");

    std::vector<std::pair<int, int>> changes;
    grid.AddOnGridObjectChanged(
        [&changes](const OnGridObjectChangedEventArgs& e) { changes.emplace_back(e.x, e.y); });
    node.SetIsWalkable(false);
    EXPECT_FALSE(node.isWalkable);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{3, 45}}));

    node.gCost = 30;
    node.hCost = 12;
    // fCost does not follow gCost and hCost by itself; it is the sum taken at this call.
    node.CalculateFCost();
    EXPECT_EQ(node.fCost, 42);
}

}  // namespace
}  // namespace varn
