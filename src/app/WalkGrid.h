// The autopilot's own copy of the battlefield's walkable cells (read from the stage's path finder,
// never searched in it) and a breadth-first search for the next cells towards a goal.
#pragma once

#include <array>
#include <cstddef>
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
    void CellOf(Vector3 world, int& x, int& y) const;
    Vector3 CentreOf(int x, int y) const;
    // A point some cells along the shortest walk from `from` to `to` (or `to` itself when it is
    // that close); `to` when there is no walk.
    // Whether a straight shot from a to b crosses no blocked cell (cover stops bullets).
    bool ClearLine(Vector3 a, Vector3 b) const;
    Vector3 Towards(Vector3 from, Vector3 to, int lookAhead = 2) const;

private:
    // A cell inside the grid: open unless the grid was read and says otherwise.
    bool IsOpen(int cell) const { return !read || walkable[static_cast<size_t>(cell)]; }

    std::array<bool, kCells> walkable{};
    Vector3 corner;  // world point of cell (0, 0)'s corner
    bool read = false;
};

}  // namespace varn
