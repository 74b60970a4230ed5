// The search against a literal plain-list A* on seeded random fields: same paths, same costs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "grid/Pathfinding.h"
#include "platform/core/Random.h"

namespace varn {
namespace {

// kHeight is also the stride of the flat indices below, and both sizes must match the Pathfinding
// under test.
constexpr int kWidth = 20;
constexpr int kHeight = 90;

using Cell = std::pair<int, int>;

// The textbook form: open and closed sets as lists, the first smallest fCost wins.
class ListSearch {
public:
    // Keeps a reference, so the caller's vector must outlive the search object and hold kWidth *
    // kHeight entries.
    explicit ListSearch(const std::vector<bool>& walkable) : walkable(walkable) {}

    // Returns the path with both ends included, or nothing once the open list runs dry. The start
    // is not tested for walkability, so a blocked one can still be left; a blocked end is closed
    // when met and cannot be reached. Equal start and end give a path of one cell.
    std::optional<std::vector<Cell>> FindPath(Cell start, Cell end) {
        nodes.assign(kWidth * kHeight, Node{});
        std::vector<int> open = {Index(start)};
        std::vector<int> closed;
        Node& s = nodes[Index(start)];
        s.g = 0;
        s.h = Distance(start, end);
        s.f = s.h;
        while (!open.empty()) {
            auto lowest = open.begin();
            for (auto it = open.begin(); it != open.end(); ++it) {
                // The strict comparison keeps the earliest of equal costs. With <= the path could
                // be another of the same length, and the comparison of cells would fail.
                if (nodes[*it].f < nodes[*lowest].f) lowest = it;
            }
            const int current = *lowest;
            // The end is recognised when it is taken from the open list, not when first seen,
            // since a cheaper way to it may still turn up before that.
            if (current == Index(end)) return Walk(current);
            // Erasing keeps the order of the remaining entries, which decides later ties; swapping
            // with the last entry would not.
            open.erase(lowest);
            closed.push_back(current);
            for (const int next : Neighbours(current)) {
                if (Contains(closed, next)) continue;
                if (!walkable[next]) {
                    closed.push_back(next);
                    continue;
                }
                const int tentative = nodes[current].g + Distance(CellOf(current), CellOf(next));
                // On equal cost the earlier parent stays. A node not yet reached has g 99999999,
                // so its first visit passes.
                if (tentative >= nodes[next].g) continue;
                nodes[next] = {tentative, Distance(CellOf(next), end), 0, current};
                nodes[next].f = nodes[next].g + nodes[next].h;
                // A node already open keeps its place in the list when its cost falls, which again
                // matters for ties.
                if (!Contains(open, next)) open.push_back(next);
            }
        }
        return std::nullopt;
    }

    // Refers to the latest FindPath, which resets the nodes; it must not be called before one has
    // run.
    int CostOf(Cell cell) const { return nodes[Index(cell)].g; }

private:
    // The starting cost is far above any real path: 1800 cells at 14 a step stay below 25200. A
    // from of -1 marks the start and ends Walk.
    struct Node {
        int g = 99999999, h = 0, f = 99999999, from = -1;
    };

    // Cell 3,45 becomes 3 * 90 + 45 = 315, and CellOf takes it apart again. A y outside the field
    // would name a cell of another column, so Neighbours checks the bounds first.
    static int Index(Cell c) { return c.first * kHeight + c.second; }
    static Cell CellOf(int i) { return {i / kHeight, i % kHeight}; }
    static bool Contains(const std::vector<int>& list, int i) {
        return std::find(list.begin(), list.end(), i) != list.end();
    }
    // Diagonal steps cost 14 and straight ones 10: a distance of 3 by 1 is one diagonal and two
    // straight steps, 34.
    static int Distance(Cell a, Cell b) {
        const int dx = std::abs(a.first - b.first);
        const int dy = std::abs(a.second - b.second);
        return 14 * std::min(dx, dy) + 10 * std::abs(dx - dy);
    }
    // The order decides which of two equal nodes is opened first, so it has to be the one
    // Pathfinding uses. Blocked corners do not bar a diagonal step.
    static std::vector<int> Neighbours(int i) {
        const auto [x, y] = CellOf(i);
        const Cell order[] = {{x - 1, y},     {x - 1, y - 1}, {x - 1, y + 1}, {x + 1, y},
                              {x + 1, y - 1}, {x + 1, y + 1}, {x, y - 1},     {x, y + 1}};
        std::vector<int> result;
        for (const Cell& c : order) {
            if (c.first >= 0 && c.first < kWidth && c.second >= 0 && c.second < kHeight) {
                result.push_back(Index(c));
            }
        }
        return result;
    }
    std::vector<Cell> Walk(int end) const {
        std::vector<Cell> path;
        for (int i = end; i >= 0; i = nodes[i].from) path.push_back(CellOf(i));
        std::reverse(path.begin(), path.end());
        return path;
    }

    const std::vector<bool>& walkable;
    std::vector<Node> nodes;
};

TEST(PathfindingReferenceTest, MatchesThePlainListSearchOnRandomFields) {
    // The fixed seed gives the same fields on each run, so the field and search numbers in a
    // failure are enough to repeat it.
    Random random(20240611u);
    // One finder serves all the fields, so costs or links left over from an earlier search would
    // show up as a difference from the reference.
    Pathfinding pathfinding(kWidth, kHeight);
    int found = 0;
    int none = 0;
    // The share of blocked cells climbs from 0 to 0.4 over nine fields and then starts again. With
    // five searches a field, 200 searches are compared.
    for (int field = 0; field < 40; ++field) {
        // From open fields to ones where most searches fail.
        const float blockedShare = 0.05f * static_cast<float>(field % 9);
        std::vector<bool> walkable(kWidth * kHeight);
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y) {
                walkable[x * kHeight + y] = !random.Chance(blockedShare);
                pathfinding.GetNode(x, y)->SetIsWalkable(walkable[x * kHeight + y]);
            }
        }
        ListSearch reference(walkable);
        for (int search = 0; search < 5; ++search) {
            const Cell start{random.Range(0, kWidth), random.Range(0, kHeight)};
            const Cell end{random.Range(0, kWidth), random.Range(0, kHeight)};
            const auto expected = reference.FindPath(start, end);
            const auto path = pathfinding.FindPath(start.first, start.second, end.first, end.second);
            // Has to be an ASSERT: the code below dereferences expected once path is known to hold
            // a value.
            ASSERT_EQ(path.has_value(), expected.has_value()) << "field " << field << " search " << search;
            if (!path) {
                ++none;
                continue;
            }
            ++found;
            std::vector<Cell> cells;
            for (const PathNode* node : *path) cells.emplace_back(node->x, node->y);
            EXPECT_EQ(cells, *expected) << "field " << field << " search " << search;
            // Both costs belong to the latest search and must be read before the next one reuses
            // the nodes.
            EXPECT_EQ(path->back()->gCost, reference.CostOf(end));
        }
    }
    // Both outcomes were exercised.
    EXPECT_GT(found, 50);
    EXPECT_GT(none, 10);
}

// Walls fall and go up one cell at a time between searches, as in a fight: each search still
// agrees with one over the field as it now stands, failing ones included.
TEST(PathfindingReferenceTest, MatchesThePlainListSearchAsCellsChangeOneByOne) {
    Random random(20261226u);
    Pathfinding pathfinding(kWidth, kHeight);
    // All cells start open, as the nodes of a new Pathfinding do, so only the changes need to be
    // copied to both sides.
    std::vector<bool> walkable(kWidth * kHeight, true);
    int none = 0;
    for (int step = 0; step < 400; ++step) {
        // Changes cluster in a small patch, so regions join and split often.
        const int changes = random.Range(1, 4);
        // A cell may be drawn twice in one step; the last draw then stands in the vector and the
        // finder alike.
        for (int c = 0; c < changes; ++c) {
            const int x = random.Range(0, 5);
            const int y = random.Range(40, 46);
            walkable[x * kHeight + y] = random.Chance(0.4f);
            pathfinding.GetNode(x, y)->SetIsWalkable(walkable[x * kHeight + y]);
        }
        // A band across the field with gaps only in the patch decides whether the far side is
        // reached.
        if (step == 0) {
            // A step changes y by at most 1, so a path between the two sides cannot skip row 43
            // and must find an open cell in it.
            for (int x = 5; x < kWidth; ++x) {
                walkable[x * kHeight + 43] = false;
                pathfinding.GetNode(x, 43)->SetIsWalkable(false);
            }
        }
        ListSearch reference(walkable);
        // Starts lie below row 43 and ends above it, so each search has to cross the band.
        const Cell start{random.Range(0, kWidth), random.Range(0, 40)};
        const Cell end{random.Range(0, kWidth), random.Range(47, kHeight)};
        const auto expected = reference.FindPath(start, end);
        const auto path = pathfinding.FindPath(start.first, start.second, end.first, end.second);
        ASSERT_EQ(path.has_value(), expected.has_value()) << "step " << step;
        if (!path) {
            ++none;
            continue;
        }
        std::vector<Cell> cells;
        for (const PathNode* node : *path) cells.emplace_back(node->x, node->y);
        EXPECT_EQ(cells, *expected) << "step " << step;
    }
    // The two bounds ask for more than 40 failures and more than 40 successes among the 400 steps;
    // otherwise the comparison would say little about one of them.
    EXPECT_GT(none, 40);
    EXPECT_LT(none, 360);
}

}  // namespace
}  // namespace varn
