/*
 * Finds eight-direction paths with an A* search over compact arrays and writes costs and links
 * back only to the nodes of the path it returns. Grid changes are merely noted; the next FindPath
 * brings the walkable flags and region labels up to date, and the labels turn down an unreachable
 * end before any search. The search takes cells from an open list of cost buckets and follows
 * their links back from the end. Its working state lies in members, so one object runs one search
 * at a time, and a later search may overwrite the links of an earlier path.
 */
#include "grid/Pathfinding.h"

#include <algorithm>
#include <cstdlib>

namespace varn {

namespace {

// Step costs and estimates are sums of these two, so F costs differ by even amounts and halving a
// difference loses nothing. An odd cost would let two different F costs share a bucket.
static_assert(Pathfinding::MOVE_STRAIGHT_COST % 2 == 0 && Pathfinding::MOVE_DIAGONAL_COST % 2 == 0,
              "the open list keeps one bucket per even cost");

// Larger than any path cost on a field this size; "not reached yet".
constexpr int kUnreachedCost = 99999999;
// More changes than this between two searches (a field being built) are not looked at one by one.
constexpr size_t kMostChangesKept = 64;

}  // namespace

Pathfinding::Pathfinding(int width, int height)
    : grid(width, height, 10.0f, Vector3::Zero(),
           [](Grid<PathNode>& g, int x, int y) { return PathNode(g, x, y); }) {
    Instance = this;
    // The arrays carry a border one cell wide, so a step from a real cell cannot leave them. A 20
    // by 90 grid has stride 92 and 22 * 92 = 2024 entries, with cell (0, 0) at index 93.
    stride = grid.GetHeight() + 2;
    const size_t padded = static_cast<size_t>(grid.GetWidth() + 2) * static_cast<size_t>(stride);
    // Stamp 0 belongs to no search, because FindPath never searches under that number.
    cells.assign(padded, Cell{kUnreachedCost, kUnreachedCost, -1, 0, 0, ListMark::None});
    coords.resize(padded);
    for (size_t i = 0; i < padded; ++i) {
        coords[i] = {static_cast<int16_t>(static_cast<int>(i) / stride - 1),
                     static_cast<int16_t>(static_cast<int>(i) % stride - 1)};
    }
    // The border keeps this 0 for good, since later writes touch real cells only; that is what
    // stops a search at the edge.
    walkable.assign(padded, 0);
    openable.assign(padded, 0);
    regions.assign(padded, -1);
    regionQueue.reserve(padded);
    changedCells.reserve(kMostChangesKept);
    neighbours.reserve(8);
    changedHandle = grid.AddOnGridObjectChanged(
        [this](const OnGridObjectChangedEventArgs& args) { CellChanged(args.x, args.y); });
}

Pathfinding::~Pathfinding() {
    grid.RemoveOnGridObjectChanged(changedHandle);
    // An older path finder destroyed late must not unregister a newer one.
    if (Instance == this) Instance = nullptr;
}

// Resets a cell when the current search first touches it, so the cost records need no sweep before
// each search.
Pathfinding::Cell& Pathfinding::Reach(int index) {
    Cell& cell = cells[static_cast<size_t>(index)];
    if (cell.stamp != search) cell = Cell{kUnreachedCost, kUnreachedCost, -1, 0, search, ListMark::None};
    return cell;
}

// Empties just the buckets in use and keeps their storage. Bucket numbers count from the start's F
// cost, so a cell opened with a smaller one would have no valid bucket.
void Pathfinding::ClearOpenList(int startFCost) {
    std::fill_n(buckets.begin(), bucketsUsed, Bucket{});
    entries.clear();
    baseFCost = startFCost;
    cursor = 0;
    bucketsUsed = 0;
}

// Files the cell under its F cost: with a base of 100, a cost of 108 goes to bucket 4. A cell
// whose cost dropped gets a second entry, and TakeLowestFCost later skips the old one.
void Pathfinding::Open(int index, Cell& cell) {
    if (cell.mark != ListMark::Open) {
        // The place ranks cells of equal F cost by when they were first opened.
        cell.mark = ListMark::Open;
        cell.place = nextPlace++;
    }
    const auto b = static_cast<size_t>((cell.fCost - baseFCost) / 2);
    if (b >= bucketsUsed) UseBuckets(b + 1);
    Bucket& bucket = buckets[b];
    const int entry = static_cast<int>(entries.size());
    entries.push_back({cell.place, index, -1});
    // A node newly opened comes last; one whose cost dropped goes in among the rest by its place.
    if (bucket.last >= 0 && entries[static_cast<size_t>(bucket.last)].place > cell.place) {
        InsertByPlace(bucket, entry);
        return;
    }
    // Taken after push_back, which may move the entries. An empty bucket is linked through its
    // first index, any other through its last entry.
    int& slot = bucket.last >= 0 ? entries[static_cast<size_t>(bucket.last)].next : bucket.first;
    slot = entry;
    bucket.last = entry;
}

// Count must exceed bucketsUsed, as Open ensures: ClearOpenList resets only the buckets below that
// mark, and those above it are relied on to be empty.
void Pathfinding::UseBuckets(size_t count) {
    if (count > buckets.size()) buckets.resize(count);
    bucketsUsed = count;
}

// Follows the link to be rewritten, so an insertion at the head is no special case. Into places 2,
// 5 and 9, place 7 goes between 5 and 9. Open calls this only if the last entry has a greater
// place, so bucket.last stays right.
void Pathfinding::InsertByPlace(Bucket& bucket, int entry) {
    OpenEntry& e = entries[static_cast<size_t>(entry)];
    int* slot = &bucket.first;
    while (*slot >= 0 && entries[static_cast<size_t>(*slot)].place < e.place)
        slot = &entries[static_cast<size_t>(*slot)].next;
    e.next = *slot;
    *slot = entry;
}

// Takes the lowest F cost, the earliest place among equals, or gives -1 when nothing is open. The
// cursor stays on its bucket between calls, so cells opened there meanwhile are still found.
int Pathfinding::TakeLowestFCost() {
    for (; cursor < bucketsUsed; ++cursor) {
        Bucket& bucket = buckets[cursor];
        while (bucket.first >= 0) {
            const OpenEntry& entry = entries[static_cast<size_t>(bucket.first)];
            bucket.first = entry.next;
            // Otherwise Open would append to an entry that has left the chain.
            if (bucket.first < 0) bucket.last = -1;
            // Entries left behind by a cost drop, or of nodes closed since, are skipped.
            const Cell& cell = cells[static_cast<size_t>(entry.cell)];
            // With a base of 100, a drop from 120 to 114 leaves an entry in bucket 10 that no
            // longer matches the cell's bucket 7.
            if (cell.mark == ListMark::Open && (cell.fCost - baseFCost) / 2 == static_cast<int>(cursor))
                return entry.cell;
        }
    }
    return -1;
}

// Returns the grid's own nodes, or nullopt if a point lies outside the grid or no way exists.
// Equal start and end give a path of that one node, even when it is blocked.
std::optional<std::vector<PathNode*>> Pathfinding::FindPath(int startX, int startY, int endX, int endY) {
    const PathNode* startNode = grid.GetGridObject(startX, startY);
    const PathNode* endNode = grid.GetGridObject(endX, endY);
    if (!startNode || !endNode) return std::nullopt;
    // Has to precede MayReach and the copy into openable, which both read the flags refreshed
    // here.
    UpdateRegions();
    const int startIndex = Padded(startX, startY);
    const int endIndex = Padded(endX, endY);
    // A search that fails looks at every cell it can reach first: the regions tell at once.
    if (startIndex != endIndex && !MayReach(startIndex, endIndex)) return std::nullopt;

    if (++search == 0) {  // the stamps wrapped: forget every earlier search
        for (Cell& c : cells) c.stamp = 0;
        search = 1;
    }
    nextPlace = 0;
    // Closed cells are cleared in this copy too, so one test turns away blocked and closed cells
    // alike.
    openable = walkable;

    // The start cell's own walkability is not asked: a walker may stand on a blocked cell.
    Cell& start = Reach(startIndex);
    start.gCost = 0;
    start.fCost = CalculateDistanceCost(*startNode, *endNode);
    // Must come before Open, which needs the base; the start then lands in bucket 0.
    ClearOpenList(start.fCost);
    Open(startIndex, start);

    // Left, lower left, upper left, right, lower right, upper right, below, above.
    const int kStep[8] = {-stride, -stride - 1, -stride + 1, stride, stride - 1, stride + 1, -1, 1};
    // These tables run parallel to kStep: entry 4, stride - 1, is one column right and one row
    // down at diagonal cost. Their order also sets the places, and so which of several equally
    // cheap paths is found.
    constexpr int kDx[8] = {-1, -1, -1, 1, 1, 1, 0, 0};
    constexpr int kDy[8] = {0, -1, 1, 0, -1, 1, -1, 1};
    constexpr int kCost[8] = {MOVE_STRAIGHT_COST, MOVE_DIAGONAL_COST, MOVE_DIAGONAL_COST, MOVE_STRAIGHT_COST,
                              MOVE_DIAGONAL_COST, MOVE_DIAGONAL_COST, MOVE_STRAIGHT_COST, MOVE_STRAIGHT_COST};
    for (int current = TakeLowestFCost(); current >= 0; current = TakeLowestFCost()) {
        // Tested when the end is taken, not when it is first seen, as a cheaper way to it may turn
        // up while it is open.
        if (current == endIndex) return PathTo(endIndex);
        Cell& here = cells[static_cast<size_t>(current)];
        here.mark = ListMark::Closed;
        openable[static_cast<size_t>(current)] = 0;
        const int x = coords[static_cast<size_t>(current)].x;
        const int y = coords[static_cast<size_t>(current)].y;
        for (int d = 0; d < 8; ++d) {
            // A diagonal step does not ask about the two cells beside it; the region code counts
            // diagonal contact as joined for the same reason.
            const int index = current + kStep[d];
            // Blocked cells, the border among them, are never opened; closed ones are done.
            if (!openable[static_cast<size_t>(index)]) continue;
            Cell& next = Reach(index);
            const int gCost = here.gCost + kCost[d];
            // On equal cost the link found first stays.
            if (gCost >= next.gCost) continue;
            next.from = current;
            next.gCost = gCost;
            // The same estimate as CalculateDistanceCost, without a node lookup. The two must stay
            // alike, since the start's F cost, the base of the buckets, comes from there.
            const int dx = std::abs(x + kDx[d] - endX);
            const int dy = std::abs(y + kDy[d] - endY);
            next.fCost =
                gCost + MOVE_DIAGONAL_COST * std::min(dx, dy) + MOVE_STRAIGHT_COST * std::abs(dx - dy);
            // A node already open keeps its place in the order.
            Open(index, next);
        }
    }
    return std::nullopt;
}

std::optional<std::vector<Vector3>> Pathfinding::FindPath(Vector3 startWorldPosition,
                                                          Vector3 endWorldPosition) {
    // Points outside the grid become cells outside it, which the search below answers with
    // nullopt.
    const GridXY start = grid.GetXY(startWorldPosition);
    const GridXY end = grid.GetXY(endWorldPosition);
    const auto path = FindPath(start.x, start.y, end.x, end.y);
    if (!path) return std::nullopt;

    const float cellSize = grid.GetCellSize();
    const Vector3 toCentre = Vector3::One() * cellSize * 0.5f;
    std::vector<Vector3> points;
    points.reserve(path->size());
    for (const PathNode* node : *path) {
        // No origin is added, which fits the zero origin given to the grid in the constructor.
        // With cell size 10, node (3, 4) becomes x 35, y 45.
        points.push_back(Vector3(node->x * cellSize, node->y * cellSize, 0) + toCentre);
    }
    return points;
}

// Lists the neighbours inside the grid in the order of the search's steps, blocked ones included;
// the corner (0, 0) of a larger grid has three.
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

// The shorter difference is covered diagonally and the rest straight: (2, 3) to (7, 5) costs two
// diagonal and three straight steps.
int Pathfinding::CalculateDistanceCost(const PathNode& a, const PathNode& b) {
    const int dx = std::abs(a.x - b.x);
    const int dy = std::abs(a.y - b.y);
    return MOVE_DIAGONAL_COST * std::min(dx, dy) + MOVE_STRAIGHT_COST * std::abs(dx - dy);
}

// Null for an empty list.
PathNode* Pathfinding::GetLowestFCostNode(const std::vector<PathNode*>& list) {
    PathNode* lowest = nullptr;
    for (PathNode* node : list) {
        // Strictly smaller only: among equals the earliest in the list stays.
        if (!lowest || node->fCost < lowest->fCost) lowest = node;
    }
    return lowest;
}

// Counts the links first, so the path can be filled from the back and comes out start first. The
// chain must end in null.
std::vector<PathNode*> Pathfinding::CalculatePath(PathNode& endNode) {
    size_t length = 0;
    for (const PathNode* node = &endNode; node; node = node->cameFromNode) ++length;

    std::vector<PathNode*> path(length);
    PathNode* node = &endNode;
    for (size_t i = length; i > 0; --i, node = node->cameFromNode) path[i - 1] = node;
    return path;
}

// The start's neighbours are asked as well, because a blocked start has no region of its own. A
// walkable end has a label of 0 or more, so the -1 of blocked cells cannot match it.
bool Pathfinding::MayReach(int start, int end) const {
    if (!walkable[static_cast<size_t>(end)]) return false;
    const int region = regions[static_cast<size_t>(end)];
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (regions[static_cast<size_t>(start + dx * stride + dy)] == region) return true;
        }
    }
    return false;
}

void Pathfinding::CellChanged(int x, int y) {
    if (relabelAll) return;
    // The 65th change, or one outside the grid, gives up the list for a full relabelling.
    if (!grid.GetGridObject(x, y) || changedCells.size() >= kMostChangesKept) {
        relabelAll = true;
        changedCells.clear();
        return;
    }
    changedCells.push_back(Padded(x, y));
}

void Pathfinding::UpdateRegions() {
    // Stops at the first change that cannot be patched in; the relabelling reads every node, so
    // the changes left over are not lost.
    for (size_t i = 0; i < changedCells.size() && !relabelAll; ++i)
        relabelAll = !ApplyChange(changedCells[i]);
    changedCells.clear();
    if (relabelAll) LabelRegions();
}

// Patches one cell into the labels, or returns false when that is not enough: a blocked cell may
// have split its region, and an opened one may join two.
bool Pathfinding::ApplyChange(int index) {
    const auto at = static_cast<size_t>(index);
    const bool nowWalkable = grid.GetGridObject(coords[at].x, coords[at].y)->isWalkable;
    // A cell noted twice, or changed and changed back, ends here.
    if (nowWalkable == (walkable[at] != 0)) return true;
    walkable[at] = nowWalkable;
    if (!nowWalkable) {
        regions[at] = -1;
        return RingJoined(index);
    }
    // A cell opened joins the one region around it, or starts its own.
    int region = -1;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const int other = regions[static_cast<size_t>(index + dx * stride + dy)];
            if (other < 0) continue;
            if (region >= 0 && other != region) return false;
            region = other;
        }
    }
    // The count only rises between relabellings, so a new label cannot clash with one in use.
    regions[at] = region >= 0 ? region : regionCount++;
    return true;
}

// True when the walkable cells around a blocked one still touch each other, so any way through it
// can go round. False is the cautious answer, as they may meet farther off: with only left and
// right open, the columns differ by 2.
bool Pathfinding::RingJoined(int index) const {
    // The eight cells around, in turn; two of them touch when they are at most one step apart.
    constexpr int kRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    bool openable[8];
    int first = -1;
    for (int i = 0; i < 8; ++i) {
        openable[i] = walkable[static_cast<size_t>(index + kRing[i][0] * stride + kRing[i][1])] != 0;
        if (openable[i] && first < 0) first = i;
    }
    // The cell was a region by itself, so nothing can be split.
    if (first < 0) return true;
    bool reached[8] = {};
    // Each cell is marked when queued and enters once, so eight slots are enough.
    int queue[8];
    int count = 0;
    reached[first] = true;
    queue[count++] = first;
    for (int q = 0; q < count; ++q) {
        for (int i = 0; i < 8; ++i) {
            if (!openable[i] || reached[i]) continue;
            if (std::abs(kRing[i][0] - kRing[queue[q]][0]) > 1 ||
                std::abs(kRing[i][1] - kRing[queue[q]][1]) > 1)
                continue;
            reached[i] = true;
            queue[count++] = i;
        }
    }
    for (int i = 0; i < 8; ++i) {
        if (openable[i] && !reached[i]) return false;
    }
    return true;
}

// Copies walkability from the nodes, then floods out from each unlabelled walkable cell with a
// fresh number. It uses the search's own eight steps, so walkable cells share a label exactly when
// a path joins them.
void Pathfinding::LabelRegions() {
    // Relies on the grid storing its nodes column by column: with 90 rows, (2, 5) is at 2 * 90 + 5
    // = 185.
    const PathNode* nodes = grid.GetGridObject(0, 0);
    for (int x = 0; x < grid.GetWidth(); ++x) {
        for (int y = 0; y < grid.GetHeight(); ++y) {
            walkable[static_cast<size_t>(Padded(x, y))] = nodes[x * grid.GetHeight() + y].isWalkable;
        }
    }
    std::fill(regions.begin(), regions.end(), -1);
    const int steps[8] = {-stride, -stride - 1, -stride + 1, stride, stride - 1, stride + 1, -1, 1};
    int next = 0;
    for (size_t seed = 0; seed < walkable.size(); ++seed) {
        if (regions[seed] >= 0 || !walkable[seed]) continue;
        regions[seed] = next;
        regionQueue.assign(1, static_cast<int>(seed));
        // Read by index because the queue grows during the loop; cells are labelled when queued,
        // so none enters twice.
        for (size_t i = 0; i < regionQueue.size(); ++i) {
            for (const int step : steps) {
                const auto index = static_cast<size_t>(regionQueue[i] + step);
                if (regions[index] >= 0 || !walkable[index]) continue;
                regions[index] = next;
                regionQueue.push_back(static_cast<int>(index));
            }
        }
        ++next;
    }
    regionCount = next;
    relabelAll = false;
}

// The search's costs and links written onto the path's nodes, which are returned start first.
std::vector<PathNode*> Pathfinding::PathTo(int end) {
    PathNode* nodes = grid.GetGridObject(0, 0);
    const int height = grid.GetHeight();
    const auto nodeAt = [&](int padded) -> PathNode& {
        const Coord c = coords[static_cast<size_t>(padded)];
        return nodes[c.x * height + c.y];
    };
    size_t length = 0;
    // Only the start has a from of -1, which ends the walk.
    for (int i = end; i >= 0; i = cells[static_cast<size_t>(i)].from) ++length;
    std::vector<PathNode*> path(length);
    const PathNode& endNode = nodeAt(end);
    PathNode* later = nullptr;
    for (int i = end; i >= 0; i = cells[static_cast<size_t>(i)].from) {
        PathNode& node = nodeAt(i);
        node.gCost = cells[static_cast<size_t>(i)].gCost;
        node.hCost = CalculateDistanceCost(node, endNode);
        node.CalculateFCost();
        // The predecessor is known one round later, which then fills this link. The start keeps
        // null, so no link from an earlier search lengthens the chain.
        node.cameFromNode = nullptr;
        if (later) later->cameFromNode = &node;
        later = &node;
        path[--length] = &node;
    }
    return path;
}

}  // namespace varn
