#include "app/WalkGrid.h"

#include <algorithm>
#include <cmath>

#include "battlefield/VarnGroundManager.h"
#include "grid/PathNode.h"
#include "grid/Pathfinding.h"

namespace varn {

bool WalkGrid::Read(const VarnGroundManager& ground) {
    Pathfinding* paths = ground.PathFinder();
    if (!paths) return false;
    Read(*paths, ground.GetGroundPos(0, 0, true) - Vector3(0.5f, 0, 0.5f));
    return true;
}

void WalkGrid::Read(Pathfinding& paths, Vector3 cellCorner) {
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            const PathNode* node = paths.GetNode(x, y);
            walkable[static_cast<size_t>(y * kColumns + x)] = node && node->isWalkable;
        }
    }
    corner = cellCorner;
    read = true;
}

void WalkGrid::CellOf(Vector3 world, int& x, int& y) const {
    x = std::clamp(static_cast<int>(std::floor(world.x - corner.x)), 0, kColumns - 1);
    y = std::clamp(static_cast<int>(std::floor(world.z - corner.z)), 0, kRows - 1);
}

Vector3 WalkGrid::CentreOf(int x, int y) const {
    return corner + Vector3(static_cast<float>(x) + 0.5f, 0, static_cast<float>(y) + 0.5f);
}

bool WalkGrid::ClearLine(Vector3 a, Vector3 b) const {
    const Vector3 d{b.x - a.x, 0, b.z - a.z};
    const int steps = static_cast<int>(d.Length() / 0.4f);
    int ax, ay, bx, by;
    CellOf(a, ax, ay);
    CellOf(b, bx, by);
    for (int i = 1; i < steps; ++i) {
        int x, y;
        CellOf(a + d * (static_cast<float>(i) / static_cast<float>(steps)), x, y);
        if ((x == ax && y == ay) || (x == bx && y == by)) continue;
        if (!Walkable(x, y)) return false;
    }
    return true;
}

Vector3 WalkGrid::Towards(Vector3 from, Vector3 to, int lookAhead) const {
    int sx, sy, gx, gy;
    CellOf(from, sx, sy);
    CellOf(to, gx, gy);
    if (sx == gx && sy == gy) return to;
    // Search from the goal, so that each cell knows its next step towards it. A cell joins the
    // queue once at most, so one array of the grid's size holds the whole queue.
    std::array<int, kCells> next;
    next.fill(-1);
    std::array<int, kCells> open;
    size_t head = 0, tail = 0;
    const int goal = gy * kColumns + gx;
    next[static_cast<size_t>(goal)] = goal;
    open[tail++] = goal;
    const int start = sy * kColumns + sx;
    constexpr int kSteps[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    while (head < tail && next[static_cast<size_t>(start)] < 0) {
        const int c = open[head++];
        const int cx = c % kColumns, cy = c / kColumns;
        for (const auto& s : kSteps) {
            const int nx = cx + s[0], ny = cy + s[1];
            if (nx < 0 || ny < 0 || nx >= kColumns || ny >= kRows) continue;
            const int n = ny * kColumns + nx;
            if (next[static_cast<size_t>(n)] >= 0) continue;
            // A diagonal step needs both of its sides open: the controller would catch a corner.
            if (s[0] && s[1] && (!IsOpen(cy * kColumns + nx) || !IsOpen(ny * kColumns + cx))) continue;
            if (!IsOpen(n) && n != start) continue;
            next[static_cast<size_t>(n)] = c;
            open[tail++] = n;
        }
    }
    if (next[static_cast<size_t>(start)] < 0) return to;
    int c = start;
    for (int i = 0; i < lookAhead && c != goal; ++i) c = next[static_cast<size_t>(c)];
    if (c == goal) return to;
    return CentreOf(c % kColumns, c / kColumns);
}

}  // namespace varn
