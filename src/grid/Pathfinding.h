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

    // One entry of the open list, in its fCost's chain. A node whose cost drops gets a fresh entry
    // under its new fCost, with its first place kept; the older entry is left behind and skipped.
    struct OpenEntry {
        int place;
        int cell;
        int next;  // the entry after it in its chain, -1 at the end
    };

    // The entries of one fCost, as a chain in place order.
    struct Bucket {
        int first = -1;
        int last = -1;
    };

    // A cell's column and row, kept so a step needs no division.
    struct Coord {
        int16_t x;
        int16_t y;
    };

    // The search's own arrays have a blocked border one cell wide, so a step needs no bounds check.
    int Padded(int x, int y) const { return (x + 1) * stride + y + 1; }
    Cell& Reach(int index);
    void Open(int index, Cell& cell);
    int TakeLowestFCost();
    void ClearOpenList(int startFCost);
    void UseBuckets(size_t count);
    // Into its bucket's chain among the others by place, for a node whose cost dropped.
    void InsertByPlace(Bucket& bucket, int entry);
    // Whether the end can be reached at all: walkable cells joined in eight directions.
    bool MayReach(int start, int end) const;
    void CellChanged(int x, int y);
    // Brings the regions up to date with the cells changed since the last search.
    void UpdateRegions();
    // False when the change may join or split regions: then every region is worked out again.
    bool ApplyChange(int index);
    // Whether the walkable cells around a cell are joined to each other without it.
    bool RingJoined(int index) const;
    void LabelRegions();
    std::vector<PathNode*> PathTo(int end);

    Grid<PathNode> grid;
    int stride = 0;  // cells per padded column
    std::vector<Cell> cells;
    uint32_t search = 0;  // the current search's stamp
    int nextPlace = 0;
    std::vector<Coord> coords;  // by padded index
    // The open list as one bucket per fCost, each in place order: the estimate never says more than
    // a step costs, so the fCosts taken never go down and a cursor walks the buckets upwards. The
    // same choice as scanning the open nodes in insertion order for the first smallest fCost.
    std::vector<OpenEntry> entries;
    std::vector<Bucket> buckets;  // by fCost above the start's, halved: every cost is even
    int baseFCost = 0;
    size_t cursor = 0;
    size_t bucketsUsed = 0;
    // The nodes' walkability, and which region of walkable cells each cell is in (-1 when blocked).
    // A cell that changed is looked at before the next search; most changes (a crate broken, a
    // wall put up at a corridor's side) leave the regions as they were.
    std::vector<uint8_t> walkable;
    std::vector<uint8_t> openable;  // this search's cells that may still be opened: walkable, not closed
    std::vector<int> regions;
    int regionCount = 0;
    std::vector<int> changedCells;  // padded indices, in the order they changed
    bool relabelAll = true;
    int changedHandle = 0;
    std::vector<int> regionQueue;
    std::vector<PathNode*> neighbours;  // reused by GetNeighbourList
};

}  // namespace varn
