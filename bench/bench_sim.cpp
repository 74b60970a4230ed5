// Whole-game speed: game seconds simulated per wall-clock second when the autopilot plays headless,
// as `varn sim` does it (one thread; pin it with taskset -c N for one core). BM_SimGame plays
// missions 0-2 with seed 1, load included, and times every stage on its own: the game's goal is
// 1,000 times real time for the whole run and no stage below 500 times. Each run takes seconds:
// take the median of five with --benchmark_repetitions=5. It does the process's work plus a clock
// read a frame for the stages (callgrind: 0.1% more instructions than `varn sim`), so a gap between
// its figure and the process's within one minute is the shared host's. Neither clock holds the
// dynamic loader's work on the 111 shared libraries before main (some 60 M instructions, 25 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/RunRecord.h"
#include "app/SimSession.h"
#include "flow/VarnLevelManager.h"
#include "platform/content/DataFolders.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Scene.h"

namespace varn {
namespace {

using Clock = std::chrono::steady_clock;

// Game and wall seconds of each stage: every frame counts for the stage the level manager is on
// once the frame is done (building the stage included). Frames past a mission's last stage (the
// end panel) count for none.
class StageClock : public SimSession::Display {
public:
    struct Span {
        double game = 0;
        double wall = 0;
        double Factor() const { return wall > 0 ? game / wall : 0; }
    };

    bool Open(Scene&) override { return true; }
    bool QuitRequested() const override { return false; }
    void AfterFrame(Scene& scene) override {
        const Clock::time_point now = Clock::now();
        const double game = scene.time.time;
        const VarnLevelManager* levels = VarnLevelManager::Instance();
        // The first frame's wall time holds the load: it is left out here.
        if (started && levels && levels->LevelSubIndex < VarnLevelManager::levelSize) {
            Span& span = stages[{levels->LevelIndex, levels->LevelSubIndex}];
            span.game += game - lastGame;
            span.wall += std::chrono::duration<double>(now - lastWall).count();
        }
        started = true;
        lastGame = game;
        lastWall = now;
    }

    std::map<std::pair<int, int>, Span> stages;  // by mission and stage

private:
    bool started = false;
    double lastGame = 0;
    Clock::time_point lastWall;
};

struct Run {
    double wall = 0;
    double game = 0;
};

RunRecord Setup(std::vector<int> missions, std::optional<int64_t> maxFrames) {
    RunRecord setup;
    setup.missions = std::move(missions);
    setup.autoplay = true;
    setup.seed = 1;
    setup.autopilotSeed = SimSession::DerivedSeed(1, 1);
    setup.adsSeed = SimSession::DerivedSeed(1, 2);
    setup.maxFrames = maxFrames;
    return setup;
}

// One run of `varn sim` on a fresh data folder, timed from before the load to the report written.
Run Simulate(const RunRecord& setup, benchmark::State& state, SimSession::Display* display = nullptr) {
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() / "varn-bench-sim-report.json";
    EngineContext program;  // the checkout's assets, as the program finds them beside itself
    program.SetFolders({std::filesystem::path(VARN_SOURCE_DIR) / "assets", {}});
    const Clock::time_point start = Clock::now();
    const int exitCode =
        SimSession::Run(setup, SimSession::Mode::Record, "", {"", "", "", report.string(), true}, display);
    Run r;
    r.wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::ifstream in(report);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    r.game = j.is_object() ? j.value("game_seconds", 0.0) : 0.0;
    std::filesystem::remove(report);
    if (exitCode != 0 || r.game <= 0) {
        state.SkipWithError(("the sim failed, exit code " + std::to_string(exitCode)).c_str());
    }
    return r;
}

void BM_SimLoad(benchmark::State& state) {
    Run r;
    for (auto _ : state) r = Simulate(Setup({0}, 1), state);
    state.counters["wall_s"] = r.wall;
}
BENCHMARK(BM_SimLoad)->Iterations(1)->Unit(benchmark::kSecond);

// The whole game: x_real_time is the goal's figure (load included), x_real_time_play the frames'
// own; slowest_x is the slowest stage's factor, slowest_mission and slowest_stage say which, and
// mMsS_x is each stage's.
void BM_SimGame(benchmark::State& state) {
    Run run;
    StageClock clock;
    for (auto _ : state) {
        clock = StageClock();
        run = Simulate(Setup({0, 1, 2}, std::nullopt), state, &clock);
    }
    double playGame = 0, playWall = 0;
    std::pair<int, int> slowest{-1, -1};
    double slowestFactor = std::numeric_limits<double>::infinity();
    for (const auto& [stage, span] : clock.stages) {
        playGame += span.game;
        playWall += span.wall;
        char name[32];
        std::snprintf(name, sizeof name, "m%ds%d_x", stage.first, stage.second);
        state.counters[name] = span.Factor();
        if (span.game > 0 && span.Factor() < slowestFactor) {
            slowestFactor = span.Factor();
            slowest = stage;
        }
    }
    state.counters["game_s"] = run.game;
    state.counters["wall_s"] = run.wall;
    state.counters["x_real_time"] = run.game / run.wall;
    state.counters["x_real_time_play"] = playGame / std::max(1e-9, playWall);
    state.counters["slowest_x"] = slowest.first >= 0 ? slowestFactor : 0;
    state.counters["slowest_mission"] = slowest.first;
    state.counters["slowest_stage"] = slowest.second;
}
BENCHMARK(BM_SimGame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace varn
