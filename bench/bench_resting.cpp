// One fixed physics step of a shell-heavy stage: spent shells lying asleep on the ground under the
// stage's extras, a few shots flying among the cover.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace varn {
namespace {

// Seconds of game time per step, so 50 steps make one second.
constexpr float kStep = 0.02f;
constexpr float kWidth = 20, kLength = 90;

// A failed load falls back to default-built Layers and drops the error text, so the benchmark
// still runs.
Layers GameLayers() {
    std::string error;
    auto layers = Layers::Load(std::string(VARN_SOURCE_DIR) + "/assets/settings/layers.json", error);
    return layers ? *layers : Layers();
}

class ShellField {
public:
    // The fixed seed makes builds with the same counts draw the same places and directions. Covers
    // are drawn first, so they stand alike for every shell count; shots are drawn after the
    // shells, so their paths change with it.
    ShellField(int shells, int shots)
        : random(17), layers(GameLayers()), world(scene.AddSystem<PhysicsWorld>(layers)) {
        extras = scene.CreateObject("ExtraObjs");
        for (int i = 0; i < 200; ++i) {
            GameObject* cover = Make("Cover", Point(), nullptr);
            cover->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        }
        for (int i = 0; i < shells; ++i) {
            GameObject* shell = Make("Debris", Point() + Vector3(0, 0.5f, 0), &extras->transform);
            shell->AddComponent<BoxCollider>()->SetSize({0.12f, 0.12f, 0.25f});
            Body* body = shell->AddComponent<Body>();
            body->SetVelocity(Velocity(2));
            shellBodies.push_back(body);
        }
        for (int i = 0; i < shots; ++i) {
            GameObject* shot = Make("EnemyShot", Point(), nullptr);
            shot->AddComponent<Body>()->SetKinematic(true);
            auto* sphere = shot->AddComponent<SphereCollider>();
            sphere->SetRadius(0.2f);
            sphere->SetTrigger(true);
            flying.push_back({shot, Velocity(6)});
        }
        // 200 steps of 0.02 s give the shells 4 s to settle. The shots stay put meanwhile, since
        // only Step() moves them.
        for (int i = 0; i < 200; ++i) world.FixedStep(scene, kStep);  // the shells come to rest
    }

    // Share of the shells asleep, from 0 to 1. With no shells it is 1, which avoids dividing 0 by
    // 0.
    double Asleep() const {
        int n = 0;
        for (const Body* b : shellBodies) n += world.Sleeping(*b) ? 1 : 0;
        return shellBodies.empty() ? 1 : static_cast<double>(n) / static_cast<double>(shellBodies.size());
    }

    void Step() {
        for (auto& [shot, v] : flying) {
            Vector3 p = shot->transform.Position() + v * kStep;
            // Only the velocity turns at an edge; the shot is still placed where it overshot. From
            // x = 19.95 with v.x = 6 it lands on 20.07, v.x becomes -6, and the next step brings
            // it back to 19.95.
            if (p.x < 0 || p.x > kWidth) v.x = -v.x;
            if (p.z < 0 || p.z > kLength) v.z = -v.z;
            shot->transform.SetPosition(p);
        }
        world.FixedStep(scene, kStep);
    }

private:
    Vector3 Point() { return {random.Range(0.5f, kWidth - 0.5f), 0, random.Range(0.5f, kLength - 0.5f)}; }
    Vector3 Velocity(float speed) {
        const float a = random.Range(0.0f, 2 * kPi);
        return {std::cos(a) * speed, 0, std::sin(a) * speed};
    }
    GameObject* Make(const char* layer, Vector3 at, Transform* parent) {
        GameObject* obj = scene.CreateObject(layer, parent);
        obj->SetLayer(layers.IndexOf(layer));
        obj->transform.SetPosition(at);
        return obj;
    }

    // Members are built in this order: scene and layers must stand above world, whose initializer
    // uses both.
    Scene scene;
    Random random;
    Layers layers;
    PhysicsWorld& world;
    GameObject* extras = nullptr;
    std::vector<std::pair<GameObject*, Vector3>> flying;
    std::vector<Body*> shellBodies;
};

// Spent shells asleep (the argument) and 40 shots flying.
void BM_RestingShells(benchmark::State& state) {
    // Built outside the timed loop, so the settling steps are not measured.
    ShellField field(static_cast<int>(state.range(0)), 40);
    for (auto _ : state) field.Step();
    state.counters["asleep"] = field.Asleep();
}
// With 0 shells the time is that of the covers and shots alone, the base to compare the other two
// with.
BENCHMARK(BM_RestingShells)->Arg(0)->Arg(500)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varn
