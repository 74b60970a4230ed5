// One frame of a stage's fight: 40 soldiers, the general and the player, with the fire cycle
// running, shots flying and blasts bursting; game logic, routines, animation and physics.
#include <benchmark/benchmark.h>

#include "../tests/combat/CombatWorld.h"
#include "combat/VarnEnemyGeneral.h"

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
