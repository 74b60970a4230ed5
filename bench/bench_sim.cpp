// Whole-game speed: game seconds simulated per wall-clock second when the autopilot plays mission 0
// headless, as `varn sim` does it (one thread; pin it with taskset -c 0 for one core). The load
// (folders, scene, sounds synthesised) is measured on its own, so that both the whole run's and
// the play's own speed can be read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/RunRecord.h"
#include "app/SimSession.h"

using namespace varn;

namespace {

struct Run {
    double wall = 0;
    double game = 0;
};

Run Simulate(std::optional<int64_t> maxFrames) {
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() / "varn-bench-sim-report.json";
    RunRecord setup;
    setup.missions = {0};
    setup.autoplay = true;
    setup.seed = 1;
    setup.autopilotSeed = SimSession::DerivedSeed(1, 1);
    setup.adsSeed = SimSession::DerivedSeed(1, 2);
    setup.maxFrames = maxFrames;
    const auto start = std::chrono::steady_clock::now();
    SimSession::Run(setup, SimSession::Mode::Record, "", {"", "", "", report.string(), true});
    Run r;
    r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream in(report);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    r.game = j.is_object() ? j.value("game_seconds", 0.0) : 0.0;
    std::filesystem::remove(report);
    return r;
}

void BM_SimLoad(benchmark::State& state) {
    Run r;
    for (auto _ : state) r = Simulate(1);
    state.counters["wall_s"] = r.wall;
}
BENCHMARK(BM_SimLoad)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SimMission0(benchmark::State& state) {
    Run load, mission;
    for (auto _ : state) {
        load = Simulate(1);
        mission = Simulate(std::nullopt);
    }
    state.counters["game_s"] = mission.game;
    state.counters["wall_s"] = mission.wall;
    state.counters["x_real_time"] = mission.game / mission.wall;
    state.counters["x_real_time_play"] = mission.game / std::max(1e-9, mission.wall - load.wall);
}
BENCHMARK(BM_SimMission0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
