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

    // The most recently constructed path finder; walkers reach the battlefield's one through it.
    // Reset to null when that path finder is destroyed.
    static inline Pathfinding* Instance = nullptr;

    Pathfinding(int width, int height);
    ~Pathfinding();
    Pathfinding(const Pathfinding&) = delete;
    Pathfinding& operator=(const Pathfinding&) = delete;

    Grid<PathNode>& GetGrid() { return grid; }
    // Null outside the grid.
    PathNode* GetNode(int x, int y) { return grid.GetGridObject(x, y); }

    // Start and end included, in walking order. None when either cell is outside the grid or the
    // end cannot be reached. The nodes are shared: the next search overwrites their costs.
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

    // One entry of the open list. A node whose cost drops gets a fresh entry with its first
    // place kept; the older entry is left behind and skipped when it comes up.
    struct OpenEntry {
        int fCost;
        int place;  // order of first insertion: among equal fCosts the earliest opened goes first
        PathNode* node;
        bool operator>(const OpenEntry& o) const {
            return fCost != o.fCost ? fCost > o.fCost : place > o.place;
        }
    };

    void ResetNodes();
    int IndexOf(const PathNode& node) const { return node.x * grid.GetHeight() + node.y; }
    ListMark& MarkOf(const PathNode& node) { return listMarks[IndexOf(node)]; }
    void AddToOpenList(PathNode& node);
    PathNode* TakeLowestFCostNode();
    void VisitNeighbour(PathNode& current, PathNode& neighbour, const PathNode& endNode);

    Grid<PathNode> grid;
    // A binary heap of OpenEntry on (fCost, place): the same choice as scanning the open nodes in
    // insertion order for the first smallest fCost, without the scan.
    std::vector<OpenEntry> openList;
    // Which list each node is in; the closed set needs no list of its own.
    std::vector<ListMark> listMarks;
    std::vector<int> openPlaces;  // per node, its place in the open list
    int nextPlace = 0;
    std::vector<PathNode*> neighbours;  // reused by every expansion
};

}  // namespace varn
