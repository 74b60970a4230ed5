// Path finding across the whole battlefield: an open field, a serpentine maze, ends that cannot be
// reached.
#include <benchmark/benchmark.h>

#include "grid/Pathfinding.h"

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 90;

// Every third row is a wall with one gap, at the right and the left end by turns.
void BuildMaze(varn::Pathfinding& pathfinding) {
    bool gapRight = true;
    for (int y = 2; y < kRows - 1; y += 3) {
        const int gap = gapRight ? kColumns - 1 : 0;
        for (int x = 0; x < kColumns; ++x) pathfinding.GetNode(x, y)->SetIsWalkable(x == gap);
        gapRight = !gapRight;
    }
}

void FindFullLengthPath(benchmark::State& state, varn::Pathfinding& pathfinding) {
    size_t nodes = 0;
    for (auto _ : state) {
        auto path = pathfinding.FindPath(0, 0, kColumns - 1, kRows - 1);
        nodes = path ? path->size() : 0;
        benchmark::DoNotOptimize(path);
    }
    state.counters["path_nodes"] = static_cast<double>(nodes);
}

void BM_FullLengthPathOpenField(benchmark::State& state) {
    varn::Pathfinding pathfinding(kColumns, kRows);
    FindFullLengthPath(state, pathfinding);
}
BENCHMARK(BM_FullLengthPathOpenField)->Unit(benchmark::kMicrosecond);

void BM_FullLengthPathMaze(benchmark::State& state) {
    varn::Pathfinding pathfinding(kColumns, kRows);
    BuildMaze(pathfinding);
    FindFullLengthPath(state, pathfinding);
}
BENCHMARK(BM_FullLengthPathMaze)->Unit(benchmark::kMicrosecond);

void BM_NoPathWalledInEnd(benchmark::State& state) {
    // A search would look at every reachable cell before giving up.
    varn::Pathfinding pathfinding(kColumns, kRows);
    for (int x = 0; x < kColumns; ++x) pathfinding.GetNode(x, kRows - 2)->SetIsWalkable(false);
    for (auto _ : state) benchmark::DoNotOptimize(pathfinding.FindPath(0, 0, 0, kRows - 1));
}
BENCHMARK(BM_NoPathWalledInEnd)->Unit(benchmark::kMicrosecond);

void BM_NoPathEndBlocked(benchmark::State& state) {
    varn::Pathfinding pathfinding(kColumns, kRows);
    pathfinding.GetNode(kColumns - 1, kRows - 1)->SetIsWalkable(false);
    for (auto _ : state) benchmark::DoNotOptimize(pathfinding.FindPath(0, 0, kColumns - 1, kRows - 1));
}
BENCHMARK(BM_NoPathEndBlocked)->Unit(benchmark::kMicrosecond);

// A cell changes (a wall falls, a crate breaks) before each failing search: the regions are worked
// out again every time.
void BM_NoPathAfterAChange(benchmark::State& state) {
    varn::Pathfinding pathfinding(kColumns, kRows);
    BuildMaze(pathfinding);
    for (int x = 0; x < kColumns; ++x) pathfinding.GetNode(x, kRows - 2)->SetIsWalkable(false);
    bool open = false;
    for (auto _ : state) {
        pathfinding.GetNode(5, 0)->SetIsWalkable(open = !open);
        benchmark::DoNotOptimize(pathfinding.FindPath(0, 0, 0, kRows - 1));
    }
}
BENCHMARK(BM_NoPathAfterAChange)->Unit(benchmark::kMicrosecond);

// Across the field from the middle of a maze row's corridor to the far end, with a change first.
void BM_PathAfterAChange(benchmark::State& state) {
    varn::Pathfinding pathfinding(kColumns, kRows);
    BuildMaze(pathfinding);
    bool open = false;
    for (auto _ : state) {
        pathfinding.GetNode(5, 0)->SetIsWalkable(open = !open);
        benchmark::DoNotOptimize(pathfinding.FindPath(kColumns / 2, 0, 0, kRows - 1));
    }
}
BENCHMARK(BM_PathAfterAChange)->Unit(benchmark::kMicrosecond);

}  // namespace
