// Drawing cost: the fixture field drawn by SDL's software renderer into a 540 x 960 frame (no GPU),
// and the camera's projection of one point.
#include <benchmark/benchmark.h>

#include "platform/content/ResourceStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

using namespace varn;

namespace {

// One whole frame of the fixture field (sprites and shadows), rasters already made.
void BM_DrawFieldFrameSoftware(benchmark::State& state) {
    Screen::SetSize(540, 960);
    auto target = OffscreenTarget::Create(540, 960);
    Scene scene;
    Renderer& renderer = scene.AddSystem<Renderer>(*target);
    ResourceStore::Main().LoadScene(VARN_SOURCE_DIR "/tests/fixtures/scenes/field.scene.json", scene);
    scene.RunFrames(2);
    for (auto _ : state) scene.Frame(1.0 / 60.0);
    state.counters["sprites"] = renderer.SpritesDrawn();
}
BENCHMARK(BM_DrawFieldFrameSoftware)->Unit(benchmark::kMillisecond);

void BM_WorldToScreen(benchmark::State& state) {
    Scene scene;
    GameObject* o = scene.CreateObject("Main Camera");
    o->transform.SetPosition({0, 16, 5});
    o->transform.SetRotation(Camera::PitchedRotation());
    auto* cam = o->AddComponent<Camera>();
    Vector3 p{1, 0, 10};
    for (auto _ : state) {
        benchmark::DoNotOptimize(cam->WorldToScreen(p));
        p.z += 1e-4f;
    }
}
BENCHMARK(BM_WorldToScreen);

}  // namespace
