/*
 * Stores a cell's walkability and passes each SetIsWalkable call, even one that changes nothing,
 * to the grid's listeners.
 */
#include "grid/PathNode.h"

namespace varn {

PathNode::PathNode(Grid<PathNode>& grid_, int x_, int y_) : grid(&grid_), x(x_), y(y_) {}

void PathNode::SetIsWalkable(bool isWalkable_) {
    isWalkable = isWalkable_;
    grid->TriggerGridObjectChanged(x, y);
}

std::string PathNode::ToString() const {
    return std::to_string(x) + "," + std::to_string(y);
}

}  // namespace varn
