#include "app/WalkGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    search.reset();  // another field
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

Vector3 WalkGrid::Towards(Vector3 from, Vector3 to, int lookAhead) {
    int sx, sy, gx, gy;
    CellOf(from, sx, sy);
    CellOf(to, gx, gy);
    if (sx == gx && sy == gy) return to;
    const int goal = gy * kColumns + gx;
    if (!search || search->goal != goal) StartSearch(goal);
    const int start = sy * kColumns + sx;
    const int first = IsOpen(start) ? StepFromOpen(start) : StepFromBlocked(start);
    if (first < 0) return to;
    int c = start;
    for (int i = 0; i < lookAhead && c != goal; ++i)
        c = i == 0 ? first : search->next[static_cast<size_t>(c)];
    if (c == goal) return to;
    return CentreOf(c % kColumns, c / kColumns);
}

// The search runs from the goal, so that each cell knows its next step towards it, and only as far
// as a question needs; the next question about the same goal carries on from there.
void WalkGrid::StartSearch(int goal) {
    if (!search) search = std::make_unique<Search>();
    search->goal = goal;
    search->next.fill(-1);
    search->next[static_cast<size_t>(goal)] = goal;
    search->order[0] = goal;
    search->head = 0;
    search->tail = 1;
}

namespace {
constexpr int kSteps[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
}  // namespace

// A step between two neighbouring cells: a diagonal one needs both of its sides open, or the
// controller would catch a corner.
bool WalkGrid::CanStep(int cx, int cy, int nx, int ny) const {
    return cx == nx || cy == ny || (IsOpen(cy * kColumns + nx) && IsOpen(ny * kColumns + cx));
}

int WalkGrid::Expand() {
    Search& s = *search;
    const int c = s.order[s.head++];
    const int cx = c % kColumns, cy = c / kColumns;
    for (const auto& step : kSteps) {
        const int nx = cx + step[0], ny = cy + step[1];
        if (nx < 0 || ny < 0 || nx >= kColumns || ny >= kRows) continue;
        const int n = ny * kColumns + nx;
        if (s.next[static_cast<size_t>(n)] >= 0 || !IsOpen(n) || !CanStep(cx, cy, nx, ny)) continue;
        s.next[static_cast<size_t>(n)] = c;
        s.order[s.tail++] = n;
    }
    return c;
}

int WalkGrid::StepFromOpen(int start) {
    Search& s = *search;
    while (s.next[static_cast<size_t>(start)] < 0 && s.head < s.tail) Expand();
    return s.next[static_cast<size_t>(start)];
}

// A player standing in a blocked cell (pushed into cover) steps out to the first open cell the
// search reaches beside him.
int WalkGrid::StepFromBlocked(int start) {
    Search& s = *search;
    const int sx = start % kColumns, sy = start / kColumns;
    const auto besideStart = [&](int c) {
        const int cx = c % kColumns, cy = c / kColumns;
        return c != start && std::abs(cx - sx) <= 1 && std::abs(cy - sy) <= 1 && CanStep(cx, cy, sx, sy);
    };
    for (size_t i = 0; i < s.head; ++i) {
        if (besideStart(s.order[i])) return s.order[i];
    }
    while (s.head < s.tail) {
        const int c = Expand();
        if (besideStart(c)) return c;
    }
    return -1;
}

}  // namespace varn
