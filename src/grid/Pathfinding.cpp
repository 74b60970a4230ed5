#include "grid/Pathfinding.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace varn {

namespace {

// Larger than any path cost on a field this size; "not reached yet".
constexpr int kUnreachedCost = 99999999;

}  // namespace

Pathfinding::Pathfinding(int width, int height)
    : grid(width, height, 10.0f, Vector3::Zero(),
           [](Grid<PathNode>& g, int x, int y) { return PathNode(g, x, y); }) {
    Instance = this;
    const size_t nodeCount = static_cast<size_t>(grid.GetWidth()) * static_cast<size_t>(grid.GetHeight());
    openList.reserve(nodeCount);
    listMarks.assign(nodeCount, ListMark::None);
    openPlaces.assign(nodeCount, 0);
    neighbours.reserve(8);
}

Pathfinding::~Pathfinding() {
    if (Instance == this) Instance = nullptr;
}

std::optional<std::vector<PathNode*>> Pathfinding::FindPath(int startX, int startY, int endX, int endY) {
    PathNode* startNode = grid.GetGridObject(startX, startY);
    PathNode* endNode = grid.GetGridObject(endX, endY);
    if (!startNode || !endNode) return std::nullopt;

    ResetNodes();

    // The start cell's own walkability is not asked: a walker may stand on a blocked cell.
    startNode->gCost = 0;
    startNode->hCost = CalculateDistanceCost(*startNode, *endNode);
    startNode->CalculateFCost();
    AddToOpenList(*startNode);

    while (PathNode* current = TakeLowestFCostNode()) {
        if (current == endNode) return CalculatePath(*endNode);
        MarkOf(*current) = ListMark::Closed;

        GetNeighbourList(*current, neighbours);
        for (PathNode* neighbour : neighbours) VisitNeighbour(*current, *neighbour, *endNode);
    }
    return std::nullopt;
}

std::optional<std::vector<Vector3>> Pathfinding::FindPath(Vector3 startWorldPosition,
                                                          Vector3 endWorldPosition) {
    const GridXY start = grid.GetXY(startWorldPosition);
    const GridXY end = grid.GetXY(endWorldPosition);
    const auto path = FindPath(start.x, start.y, end.x, end.y);
    if (!path) return std::nullopt;

    const float cellSize = grid.GetCellSize();
    const Vector3 toCentre = Vector3::One() * cellSize * 0.5f;
    std::vector<Vector3> points;
    points.reserve(path->size());
    for (const PathNode* node : *path) {
        points.push_back(Vector3(node->x * cellSize, node->y * cellSize, 0) + toCentre);
    }
    return points;
}

void Pathfinding::GetNeighbourList(const PathNode& currentNode, std::vector<PathNode*>& result) {
    const int x = currentNode.x;
    const int y = currentNode.y;
    const int width = grid.GetWidth();
    const int height = grid.GetHeight();
    result.clear();
    if (x - 1 >= 0) {
        result.push_back(grid.GetGridObject(x - 1, y));
        if (y - 1 >= 0) result.push_back(grid.GetGridObject(x - 1, y - 1));
        if (y + 1 < height) result.push_back(grid.GetGridObject(x - 1, y + 1));
    }
    if (x + 1 < width) {
        result.push_back(grid.GetGridObject(x + 1, y));
        if (y - 1 >= 0) result.push_back(grid.GetGridObject(x + 1, y - 1));
        if (y + 1 < height) result.push_back(grid.GetGridObject(x + 1, y + 1));
    }
    if (y - 1 >= 0) result.push_back(grid.GetGridObject(x, y - 1));
    if (y + 1 < height) result.push_back(grid.GetGridObject(x, y + 1));
}

int Pathfinding::CalculateDistanceCost(const PathNode& a, const PathNode& b) {
    const int dx = std::abs(a.x - b.x);
    const int dy = std::abs(a.y - b.y);
    return MOVE_DIAGONAL_COST * std::min(dx, dy) + MOVE_STRAIGHT_COST * std::abs(dx - dy);
}

PathNode* Pathfinding::GetLowestFCostNode(const std::vector<PathNode*>& list) {
    PathNode* lowest = nullptr;
    for (PathNode* node : list) {
        // Strictly smaller only: among equals the earliest in the list stays.
        if (!lowest || node->fCost < lowest->fCost) lowest = node;
    }
    return lowest;
}

std::vector<PathNode*> Pathfinding::CalculatePath(PathNode& endNode) {
    size_t length = 0;
    for (const PathNode* node = &endNode; node; node = node->cameFromNode) ++length;

    std::vector<PathNode*> path(length);
    PathNode* node = &endNode;
    for (size_t i = length; i > 0; --i, node = node->cameFromNode) path[i - 1] = node;
    return path;
}

void Pathfinding::ResetNodes() {
    for (int x = 0; x < grid.GetWidth(); ++x) {
        for (int y = 0; y < grid.GetHeight(); ++y) {
            PathNode& node = *grid.GetGridObject(x, y);
            node.gCost = kUnreachedCost;
            node.CalculateFCost();
            node.cameFromNode = nullptr;
        }
    }
    openList.clear();
    std::fill(listMarks.begin(), listMarks.end(), ListMark::None);
    nextPlace = 0;
}

void Pathfinding::AddToOpenList(PathNode& node) {
    ListMark& mark = MarkOf(node);
    int& place = openPlaces[IndexOf(node)];
    if (mark != ListMark::Open) {
        mark = ListMark::Open;
        place = nextPlace++;
    }
    openList.push_back({node.fCost, place, &node});
    std::push_heap(openList.begin(), openList.end(), std::greater<>());
}

PathNode* Pathfinding::TakeLowestFCostNode() {
    while (!openList.empty()) {
        std::pop_heap(openList.begin(), openList.end(), std::greater<>());
        const OpenEntry entry = openList.back();
        openList.pop_back();
        // Entries left behind by a cost drop, or of nodes closed since, are skipped.
        if (MarkOf(*entry.node) == ListMark::Open && entry.fCost == entry.node->fCost) return entry.node;
    }
    return nullptr;
}

void Pathfinding::VisitNeighbour(PathNode& current, PathNode& neighbour, const PathNode& endNode) {
    ListMark& mark = MarkOf(neighbour);
    if (mark == ListMark::Closed) return;
    if (!neighbour.isWalkable) {
        mark = ListMark::Closed;
        return;
    }
    const int tentativeGCost = current.gCost + CalculateDistanceCost(current, neighbour);
    if (tentativeGCost >= neighbour.gCost) return;
    neighbour.cameFromNode = &current;
    neighbour.gCost = tentativeGCost;
    neighbour.hCost = CalculateDistanceCost(neighbour, endNode);
    neighbour.CalculateFCost();
    // A node already open keeps its place in the order.
    AddToOpenList(neighbour);
}

}  // namespace varn
