// Frame overhead of the engine core: entry-point calls, routine resumes, template copies.
#include <benchmark/benchmark.h>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using namespace varn;

namespace {

class Ticker : public Component {
public:
    int updates = 0;
    void OnUpdate() override { ++updates; }
    void OnLateUpdate() override { ++updates; }
    void OnFixedUpdate() override { ++updates; }
};

class Waiter : public Component {
public:
    Routine Loop() {
        for (;;) co_await NextFrame();
    }
};

class Marker : public Component {
public:
    Ref<GameObject> target;
    float value = 1;
    void Describe(Fields& f) override {
        f.Field("target", target);
        f.Field("value", value);
    }
};

// One frame of 10,000 components (update and late update each, a fixed step on most frames);
// reported per component per entry point.
void BM_FrameEntryPoints(benchmark::State& state) {
    Scene scene;
    const int count = 10000;
    for (int i = 0; i < count; ++i) scene.CreateObject("t")->AddComponent<Ticker>();
    scene.RunFrames(1);
    for (auto _ : state) scene.Frame(0.02);  // exactly one fixed step per frame
    state.SetItemsProcessed(state.iterations() * count * 3);
}
BENCHMARK(BM_FrameEntryPoints)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
    Scene scene;
    const int count = 10000;
    for (int i = 0; i < count; ++i) {
        auto* w = scene.CreateObject("w")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    for (auto _ : state) scene.routines.Tick();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// A template of 20 objects (a character: body parts, gun, effects) copied and destroyed.
void BM_Instantiate20(benchmark::State& state) {
    Scene store(Scene::Kind::TemplateStore);
    GameObject* root = store.CreateObject("Soldier");
    GameObject* parent = root;
    for (int i = 1; i < 20; ++i) {
        GameObject* o = store.CreateObject("Part", i % 4 == 0 ? &root->transform : &parent->transform);
        o->AddComponent<Marker>()->target = root;
        parent = o;
    }
    Scene scene;
    for (auto _ : state) {
        GameObject* copy = scene.Instantiate(*root, {1, 0, 2}, Quaternion::Identity());
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        scene.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate20)->Unit(benchmark::kMicrosecond);

}  // namespace
