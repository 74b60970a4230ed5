/*
 * Records obstacle footprints cell by cell and copies the resulting passability into a path
 * finder, so the obstacles have to be placed before ApplyTo runs.
 */
#include "grid/FieldMap.h"

namespace varn {

int FieldMap::Place(int obstacle, int cell, int gridX, int gridY, bool solid) {
    // A cell code is column times 100 plus row: 1245 is column 12, row 45.
    const int x0 = cell / 100;
    const int y0 = cell % 100;
    int overlapped = None;
    for (int i = 0; i < gridX; ++i) {
        for (int j = 0; j < gridY; ++j) {
            if (!Inside(x0 + i, y0 + j)) continue;
            Cell& c = cells[static_cast<size_t>(IndexOf(x0 + i, y0 + j))];
            if (c.cover == None) {
                c.cover = obstacle;
            } else if (overlapped == None) {
                overlapped = c.cover;
            }
            // Solidity adds up although the cover stays with the first obstacle: a solid one laid
            // over a hazard still stops the player.
            c.solid = c.solid || solid;
        }
    }
    return overlapped;
}

int FieldMap::CoverAt(int x, int y) const {
    return Inside(x, y) ? cells[static_cast<size_t>(IndexOf(x, y))].cover : None;
}

bool FieldMap::PlayerCanPass(int x, int y) const {
    return Inside(x, y) && !cells[static_cast<size_t>(IndexOf(x, y))].solid;
}

void FieldMap::ApplyTo(Pathfinding& pathfinding, bool forPlayer) const {
    for (int x = 0; x < Columns; ++x) {
        for (int y = 0; y < Rows; ++y) {
            if (PathNode* node = pathfinding.GetNode(x, y))
                node->SetIsWalkable(forPlayer ? PlayerCanPass(x, y) : WalkerCanPass(x, y));
        }
    }
}

}  // namespace varn
