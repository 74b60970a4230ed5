// The cells of one stage's field as its obstacles leave them, for the level tools: which obstacle
// covers each cell, and whether a walker (every obstacle blocks him) or the player (only solid
// cover stops him; he can step onto hazards and mines) can pass it.
#pragma once

#include <array>

#include "grid/Pathfinding.h"

namespace varn {

class FieldMap {
public:
    static constexpr int Columns = 20;
    static constexpr int Rows = 90;
    static constexpr int None = -1;

    // Covers the footprint cells (x + i, y + j), 0 <= i < gridX, 0 <= j < gridY, that lie inside the
    // field, as the builder does for path finding. Returns the first obstacle that already covered
    // one of them, or None; the earlier obstacle keeps such a cell.
    int Place(int obstacle, int cell, int gridX, int gridY, bool solid);

    // The obstacle covering the cell, or None (also for a cell outside the field).
    int CoverAt(int x, int y) const;
    static bool Inside(int x, int y) { return x >= 0 && x < Columns && y >= 0 && y < Rows; }
    bool WalkerCanPass(int x, int y) const { return Inside(x, y) && CoverAt(x, y) == None; }
    bool PlayerCanPass(int x, int y) const;

    // Marks every node of the path finder's grid for a walker, or for the player.
    void ApplyTo(Pathfinding& pathfinding, bool forPlayer) const;

private:
    struct Cell {
        int cover = None;
        bool solid = false;  // some obstacle over it stops the player
    };
    static int IndexOf(int x, int y) { return x * Rows + y; }

    std::array<Cell, Columns * Rows> cells{};
};

}  // namespace varn
