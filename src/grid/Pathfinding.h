// A* search over the battlefield grid in eight directions (10 per straight step, 14 per diagonal).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "grid/Grid.h"
#include "grid/PathNode.h"
#include "platform/core/Math.h"

namespace varn {

class Pathfinding {
public:
    static constexpr int MOVE_STRAIGHT_COST = 10;
    static constexpr int MOVE_DIAGONAL_COST = 14;

    // The most recently constructed path finder of this thread's game; walkers reach the
    // battlefield's one through it. Reset to null when that path finder is destroyed.
    static inline thread_local Pathfinding* Instance = nullptr;

    Pathfinding(int width, int height);
    ~Pathfinding();
    Pathfinding(const Pathfinding&) = delete;
    Pathfinding& operator=(const Pathfinding&) = delete;

    Grid<PathNode>& GetGrid() { return grid; }
    // Null outside the grid.
    PathNode* GetNode(int x, int y) { return grid.GetGridObject(x, y); }

    // Start and end included, in walking order. None when either cell is outside the grid or the
    // end cannot be reached. The path's nodes carry the search's costs and links back to the start;
    // the nodes are shared: the next search overwrites them.
    std::optional<std::vector<PathNode*>> FindPath(int startX, int startY, int endX, int endY);
    // The same search between the cells under two world points, giving cell centres.
    std::optional<std::vector<Vector3>> FindPath(Vector3 startWorldPosition, Vector3 endWorldPosition);

    // Fills neighbours with the up to eight cells around currentNode that lie inside the grid:
    // left, lower left, upper left, right, lower right, upper right, below, above.
    void GetNeighbourList(const PathNode& currentNode, std::vector<PathNode*>& neighbours);
    static int CalculateDistanceCost(const PathNode& a, const PathNode& b);
    // The first node of the list with the smallest fCost; null for an empty list.
    static PathNode* GetLowestFCostNode(const std::vector<PathNode*>& list);
    // Follows cameFromNode back from endNode and returns the nodes from the start to endNode.
    static std::vector<PathNode*> CalculatePath(PathNode& endNode);

private:
    enum class ListMark : uint8_t { None, Open, Closed };

    // The state of one cell in the current search; a cell whose stamp is not the search's is
    // unreached. Kept beside the nodes, packed, so a search touches only what it reaches.
    struct Cell {
        int gCost;
        int fCost;
        int from;   // the cell it was reached from, -1 for the start
        int place;  // order of first opening: among equal fCosts the earliest opened goes first
        uint32_t stamp;
        ListMark mark;
    };

    // One entry of the open list: fCost above place in one key. A node whose cost drops gets a
    // fresh entry with its first place kept; the older entry is left behind and skipped.
    struct OpenEntry {
        uint64_t key;
        int cell;
        bool operator>(const OpenEntry& o) const { return key > o.key; }
    };

    // The search's own arrays have a blocked border one cell wide, so a step needs no bounds check.
    int Padded(int x, int y) const { return (x + 1) * stride + y + 1; }
    int NodeIndex(int padded) const { return (padded / stride - 1) * grid.GetHeight() + padded % stride - 1; }
    Cell& Reach(int index);
    void Open(int index, Cell& cell);
    int TakeLowestFCost();
    // Whether the end can be reached at all: walkable cells joined in eight directions.
    bool MayReach(int start, int end) const;
    void LabelRegions();
    std::vector<PathNode*> PathTo(int end);

    Grid<PathNode> grid;
    int stride = 0;  // cells per padded column
    std::vector<Cell> cells;
    uint32_t search = 0;  // the current search's stamp
    int nextPlace = 0;
    // A binary heap on (fCost, place): the same choice as scanning the open nodes in insertion order
    // for the first smallest fCost, without the scan.
    std::vector<OpenEntry> openList;
    // The nodes' walkability, and which region of walkable cells each cell is in (-1 when blocked),
    // read again after a cell's walkability changes.
    std::vector<uint8_t> walkable;
    std::vector<int> regions;
    bool regionsDirty = true;
    int changedHandle = 0;
    std::vector<int> regionQueue;
    std::vector<PathNode*> neighbours;  // reused by GetNeighbourList
};

}  // namespace varn
