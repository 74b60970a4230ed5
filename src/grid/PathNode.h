// One cell of the path-finding grid: its walkability and the cost state of the latest search.
#pragma once

#include <string>

#include "grid/Grid.h"

namespace varn {

class PathNode {
public:
    PathNode(Grid<PathNode>& grid, int x, int y);

    void CalculateFCost() { fCost = gCost + hCost; }
    // Tells the grid's listeners that this cell changed.
    void SetIsWalkable(bool isWalkable);
    // "x,y", for example "3,45".
    std::string ToString() const;

    Grid<PathNode>* grid;
    int x;
    int y;
    int gCost = 0;
    int hCost = 0;
    int fCost = 0;
    bool isWalkable = true;  // read only: SetIsWalkable tells the path finder
    PathNode* cameFromNode = nullptr;
};

}  // namespace varn
