// Cost of the animation step: 1,000 animators advancing (transitions, events, frames, curves),
// and particle systems and trails alongside.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

using namespace varn;

namespace {

// The event receiver. The names registered in Describe are the function names in
// SoldierController's JSON, so the two must change together.
class Shooter : public Component {
public:
    int shots = 0;
    void Describe(Fields& f) override {
        f.Method("SpawnBullet", [this] { ++shots; });
        f.Method("WalkPuff", [this] { ++shots; });
    }
};

// A soldier's controller: idle and run loops with footstep events, a firing clip with two shots
// and a recoil curve, and the fire trigger.
std::shared_ptr<const AnimatorController> SoldierController() {
    // The frame lists fit the clip lengths: Idle lasts 1 s at 4 frames a second, 4 pictures; Run
    // lasts 0.6 s at 10, 6 pictures. Fire has no pictures, only events and a curve, and its one
    // way out leads to Idle.
    return AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "speed", "type": "float"}, {"name": "fire", "type": "trigger"},
                     {"name": "firingRate", "type": "float", "default": 1}],
      "layers": [{"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "length": 1, "loop": true, "frameRate": 4, "frames": ["S/Idle0", "S/Idle1", "S/Idle2", "S/Idle3"]},
        {"name": "Run", "length": 0.6, "loop": true, "frameRate": 10,
         "frames": ["S/Run0", "S/Run1", "S/Run2", "S/Run3", "S/Run4", "S/Run5"],
         "events": [{"time": 0.1, "function": "WalkPuff"}, {"time": 0.4, "function": "WalkPuff"}]},
        {"name": "Fire", "length": 0.4, "speedParameter": "firingRate",
         "events": [{"time": 0.05, "function": "SpawnBullet"}, {"time": 0.25, "function": "SpawnBullet"}],
         "curves": [{"property": "position.z", "keys": [[0, 0], [0.05, -0.08], [0.2, 0]]}]}],
        "transitions": [
          {"from": "Idle", "to": "Run", "conditions": [{"parameter": "speed", "mode": "greater", "value": 0.1}]},
          {"from": "Run", "to": "Idle", "conditions": [{"parameter": "speed", "mode": "less", "value": 0.1}]},
          {"from": "AnyState", "to": "Fire", "conditions": [{"parameter": "fire"}]},
          {"from": "Fire", "to": "Idle", "exitTime": 1}]}]})"),
                                        "bench.anim.json");
}

// 1,000 animators, a third running, a third firing now and then; one animation step per iteration.
void BM_ThousandAnimators(benchmark::State& state) {
    Scene scene;
    // Parsed once, outside the timed loop; all the animators get this same const controller.
    const auto controller = SoldierController();
    std::vector<Animator*> animators;
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = scene.CreateObject("Soldier");
        o->AddComponent<Shooter>();
        Animator* a = o->AddComponent<Animator>();
        a->SetController(controller);
        // Speed 1 is above the 0.1 threshold, so these 333 animators (1, 4, ... 997) go from Idle
        // to Run.
        if (i % 3 == 1) a->SetFloat("speed", 1);
        animators.push_back(a);
    }
    AnimationSystem& system = AnimationSystem::Of(scene);
    int frame = 0;
    for (auto _ : state) {
        // 20 steps of 1/60 s are a third of a second, less than Fire's length of 0.4. Frame 0 sets
        // the triggers too, so even a one-iteration run has shots in it.
        if (frame % 20 == 0) {
            // The third with remainder 2 (2, 5, ... 998), so no runner is ever told to fire.
            for (size_t i = 2; i < animators.size(); i += 3) animators[i]->SetTrigger("fire");
        }
        system.Animate(scene, 1.0f / 60);
        ++frame;
    }
    // Counts one item per animator per step; the 1000 must match the loop that creates them.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandAnimators)->Unit(benchmark::kMicrosecond);

// 100 looping particle systems of about 20 live particles each and 300 trails on moving objects.
void BM_ParticlesAndTrails(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 100; ++i) {
        GameObject* o = scene.CreateObject("Dust");
        ParticleSystem* p = o->AddComponent<ParticleSystem>();
        // 40 a second times a mean life of 0.5 s gives the 20 or so live particles.
        p->emissionRate = 40;
        p->startLifetime = {0.4f, 0.6f};
        p->gravity = 0.2f;
    }
    std::vector<GameObject*> bullets;
    for (int i = 0; i < 300; ++i) {
        GameObject* o = scene.CreateObject("Bullet");
        o->AddComponent<TrailRenderer>()->time = 0.2f;
        bullets.push_back(o);
    }
    AnimationSystem& system = AnimationSystem::Of(scene);
    // One second of warm-up outlasts the longest particle life, 0.6 s, so the counts have settled
    // before timing starts. The bullets stand still meanwhile.
    for (int i = 0; i < 60; ++i) system.Animate(scene, 1.0f / 60);
    for (auto _ : state) {
        // Moved before Animate, so the step sees the new positions. Half a unit a step is 30 units
        // a second, about 6 units of path within a trail's 0.2 s.
        for (GameObject* b : bullets) b->transform.Translate({0, 0, 0.5f});
        system.Animate(scene, 1.0f / 60);
    }
}
BENCHMARK(BM_ParticlesAndTrails)->Unit(benchmark::kMicrosecond);

}  // namespace
