// The level check over a stage crowded with obstacles: how its time grows with their number.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "data/LevelCodes.h"
#include "data/LevelRules.h"
#include "data/VarnLevelsChecker.h"

namespace {

using varn::LevelCodes;
using varn::LevelRules;

// Three kinds of obstacle, as many as CrowdedFile's i % 3 can pick; a fourth needs that modulus
// changed as well.
LevelRules CrowdedRules() {
    LevelRules rules;
    rules.obstacles = std::vector<LevelRules::Obstacle>{
        {"Wall", 2, 1, LevelRules::Obstacle::Role::Cover, ""},
        {"Wire", 1, 1, LevelRules::Obstacle::Role::Hazard, ""},
        {"Sandbags", 1, 2, LevelRules::Obstacle::Role::Cover, ""},
    };
    return rules;
}

// Record 0 holds n obstacles spread over the field (most overlap others), a few soldiers and
// pick-ups; the other fourteen records are empty.
nlohmann::json CrowdedFile(int n) {
    nlohmann::json obstacles = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        // Fixed strides with wrap-around scatter the obstacles without random numbers, so a given
        // n yields the same file on every run.
        const int cell = LevelCodes::Cell((i * 7) % LevelCodes::Columns, (i * 13) % LevelCodes::Rows);
        obstacles.push_back(LevelCodes::Object(i % 3, cell));
    }
    nlohmann::json soldiers = nlohmann::json::array();
    nlohmann::json pickUps = nlohmann::json::array();
    // Rows 10, 15, ... 75: 14 soldiers and 14 pick-ups whatever n is, so only the obstacles grow
    // between sizes.
    for (int row = 10; row < 80; row += 5) {
        soldiers.push_back(LevelCodes::Object(0, LevelCodes::Cell(8, row)));
        pickUps.push_back(LevelCodes::Object(90, LevelCodes::Cell(4, row)));
    }
    nlohmann::json records = nlohmann::json::array();
    records.push_back(
        {{"id", "crowded"}, {"GroundObjs", obstacles}, {"Enemies", soldiers}, {"PickUps", pickUps}});
    for (int r = 1; r < 15; ++r) records.push_back(nlohmann::json::object());
    return {{"VarnLevels", records}};
}

void BM_LevelCheckCrowdedStage(benchmark::State& state) {
    // The file and the checker are built before the loop, so only Check is timed.
    const nlohmann::json file = CrowdedFile(static_cast<int>(state.range(0)));
    const varn::VarnLevelsChecker checker(CrowdedRules());
    size_t problems = 0;
    for (auto _ : state) {
        const auto report = checker.Check(file);
        problems = report.problems.size();
        benchmark::DoNotOptimize(problems);
    }
    state.counters["problems"] = static_cast<double>(problems);
    // Gives Complexity() below the n against which it fits the measured times.
    state.SetComplexityN(state.range(0));
}
// Runs with n = 1,024, 4,096, 16,384 and 65,536: each size is four times the one before, which
// makes the growth easy to read.
BENCHMARK(BM_LevelCheckCrowdedStage)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
