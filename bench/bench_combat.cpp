// One frame of a stage's fight: 40 soldiers, the general and the player, with the fire cycle
// running, shots flying and blasts bursting; game logic, routines, animation and physics. Then a
// late frame of the shipped game, with everything a long fight leaves about.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "../tests/combat/CombatWorld.h"
#include "app/RunRecord.h"
#include "app/SimSession.h"
#include "battlefield/SpentShells.h"
#include "battlefield/VarnGroundManager.h"
#include "combat/VarnEnemyGeneral.h"
#include "flow/VarnLevelManager.h"
#include "platform/content/DataFolders.h"
#include "platform/core/EngineContext.h"

namespace varn {
namespace {

using test::CombatWorld;

struct Stage {
    CombatWorld w{11};
    VarnPlayer* player = nullptr;

    Stage() {
        player = w.AddPlayer(w.OnScreen(0.5f, 0.15f));
        player->playerHealth->hitPoints = 1e9f;  // a fight that never ends
        GameObject* soldier = w.EnemyTemplate("Soldier", {0.05f});
        soldier->GetComponent<VarnEnemy>()->hitPoints = 1e9f;
        for (int i = 0; i < 40; ++i) {
            const float fx = 0.1f + 0.8f * static_cast<float>(i % 8) / 7;
            const float fy = 0.45f + 0.1f * static_cast<float>(i / 8);
            w.AddEnemy(w.OnScreen(fx, fy), false, soldier);
        }
        GameObject* general = w.EnemyTemplate("General", {0.05f});
        general->GetComponent<VarnEnemy>()->hitPoints = 1e9f;
        general->AddComponent<VarnEnemyGeneral>()->gridWalker =
            Ref<GridWalker>(general->GetComponent<GridWalker>());
        GameObject* g = w.scene.Instantiate(*general, w.OnScreen(0.5f, 0.97f), {});
        w.enemies->armyGenInstance = Ref<VarnEnemyGeneral>(g->GetComponent<VarnEnemyGeneral>());
        w.Frames(1);
        w.enemies->StartFight();
        w.Seconds(10);  // the pools have grown and the fight is under way
    }
};

void BM_CombatFrame(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) stage.w.scene.Frame(1.0 / 60);
    state.counters["objects"] = static_cast<double>(stage.w.scene.ObjectCount());
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varn

namespace varn {
namespace {

// A late frame of the shipped game: the autopilot plays mission 0 headless, as `varn sim` does,
// into stage 3's heavy part, with spent shells lying about; from there each iteration is one frame
// of the scene with the fight going on around a player who stands still.
class LateStage : public SimSession::Display {
public:
    LateStage(benchmark::State& state, size_t objects, size_t shells)
        : state(state), objects(objects), shells(shells) {}
    bool Open(Scene&) override { return true; }
    bool QuitRequested() const override { return done; }
    void AfterFrame(Scene& scene) override {
        if (VarnGroundManager* ground = VarnGroundManager::Instance()) ground->SetSpentShellLimit(shells);
        const VarnLevelManager* levels = VarnLevelManager::Instance();
        if (done || !levels || levels->LevelSubIndex != 3) return;
        peak = std::max(peak, scene.ObjectCount());
        if (scene.ObjectCount() < objects) return;
        for (auto _ : state) scene.Frame(1.0 / 60);
        state.counters["objects"] = static_cast<double>(scene.ObjectCount());
        if (const VarnGroundManager* ground = VarnGroundManager::Instance())
            state.counters["shells"] = static_cast<double>(ground->SpentShellCount());
        done = true;
    }

    benchmark::State& state;
    const size_t objects;  // the frame is measured from the first with this many objects
    const size_t shells;   // the most spent shells the stage keeps
    bool done = false;
    size_t peak = 0;  // the most objects stage 3 held
};

void LateStageFrame(benchmark::State& state, size_t objects, size_t shells) {
    RunRecord setup;
    setup.missions = {0};
    setup.autoplay = true;
    setup.seed = 1;
    setup.autopilotSeed = SimSession::DerivedSeed(1, 1);
    setup.adsSeed = SimSession::DerivedSeed(1, 2);
    const std::string report =
        (std::filesystem::temp_directory_path() / "varn-bench-late-stage.json").string();
    LateStage late(state, objects, shells);
    EngineContext program;  // the checkout's assets, as the program finds them beside itself
    program.SetFolders({std::filesystem::path(VARN_SOURCE_DIR) / "assets", {}});
    SimSession::Run(setup, SimSession::Mode::Record, "", {"", "", "", report, true}, &late);
    std::filesystem::remove(report);
    if (!late.done) {
        const std::string error = "stage 3 never held " + std::to_string(objects) + " objects; at most " +
                                  std::to_string(late.peak);
        state.SkipWithError(error.c_str());
    }
}

// The game as shipped: the stage keeps at most 300 shells and peaks near 1,400 objects.
void BM_LateStageFrame(benchmark::State& state) {
    LateStageFrame(state, 1300, SpentShells::Max);
}
// A fixed count: each frame moves the fight on, so every run measures the same frames.
BENCHMARK(BM_LateStageFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Every shell the fight throws kept where it fell, by the game's own throwing path: the stage grows
// past 3,000 objects.
void BM_LateStageFrameAllShells(benchmark::State& state) {
    LateStageFrame(state, 3000, 100000);
}
BENCHMARK(BM_LateStageFrameAllShells)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varn
