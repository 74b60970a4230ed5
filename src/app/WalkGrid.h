// The autopilot's own copy of the battlefield's walkable cells (read from the stage's path finder,
// never searched in it) and a breadth-first search for the next cells towards a goal.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace varn {

class Pathfinding;
class VarnGroundManager;

class WalkGrid {
public:
    static constexpr int kColumns = 20;
    static constexpr int kRows = 90;
    static constexpr size_t kCells = kColumns * kRows;

    // Reads the cells and the cell-to-world mapping; false without a path finder.
    bool Read(const VarnGroundManager& ground);
    // The same from a path finder whose cell (0, 0) has its lower-left corner at `corner`.
    void Read(Pathfinding& paths, Vector3 corner);
    bool Walkable(int x, int y) const {
        if (x < 0 || y < 0 || x >= kColumns || y >= kRows) return false;
        return IsOpen(y * kColumns + x);
    }
    // The cell under a world point, clamped into the field.
    void CellOf(Vector3 world, int& x, int& y) const {
        x = std::clamp(static_cast<int>(std::floor(world.x - corner.x)), 0, kColumns - 1);
        y = std::clamp(static_cast<int>(std::floor(world.z - corner.z)), 0, kRows - 1);
    }
    Vector3 CentreOf(int x, int y) const {
        return corner + Vector3(static_cast<float>(x) + 0.5f, 0, static_cast<float>(y) + 0.5f);
    }
    // A point some cells along the shortest walk from `from` to `to` (or `to` itself when it is
    // that close); `to` when there is no walk.
    // Whether a straight shot from a to b crosses no blocked cell (cover stops bullets).
    bool ClearLine(Vector3 a, Vector3 b) const;
    Vector3 Towards(Vector3 from, Vector3 to, int lookAhead = 2);

private:
    // A cell inside the grid: open unless the grid was read and says otherwise.
    bool IsOpen(int cell) const { return !read || walkable[static_cast<size_t>(cell)]; }

    // A breadth-first search from one goal cell, carried as far as it was needed.
    struct Search {
        int goal = -1;
        std::array<int, kCells> next;   // a reached cell's next step towards the goal; -1 unreached
        std::array<int, kCells> order;  // cells as they were reached: [0, head) expanded, up to tail queued
        size_t head = 0;
        size_t tail = 0;
    };
    void StartSearch(int goal);
    bool CanStep(int cx, int cy, int nx, int ny) const;
    int Expand();  // the next queued cell, its open neighbours reached
    int StepFromOpen(int start);
    int StepFromBlocked(int start);

    std::array<bool, kCells> walkable{};
    Vector3 corner;  // world point of cell (0, 0)'s corner
    bool read = false;
    std::unique_ptr<Search> search;
};

}  // namespace varn
