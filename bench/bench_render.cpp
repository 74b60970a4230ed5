// Drawing cost with SDL's software renderer (no GPU): the fixture field, a battle frame (the ground,
// 60 sprites, 200 particles and 10 trails) at desktop and phone sizes, and the camera's projection
// of one point. A GPU renderer draws the same frame far faster; these are upper bounds. With a
// display (run under xvfb-run), the battle frame is also drawn through the window's accelerated
// renderer, vsync off, presented each frame: on Xvfb that is Mesa's llvmpipe, OpenGL on the CPU.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/content/DataFolders.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Window.h"

using namespace varn;

namespace {

// One whole frame of the fixture field (sprites and shadows), rasters already made.
void BM_DrawFieldFrameSoftware(benchmark::State& state) {
    auto target = OffscreenTarget::Create(540, 960);
    EngineContext engine;
    engine.SetFolders({VARN_SOURCE_DIR "/assets", {}});
    Scene scene(engine);
    Renderer& renderer = scene.AddSystem<Renderer>(*target);
    engine.Resources().LoadScene(VARN_SOURCE_DIR "/tests/fixtures/scenes/field.scene.json", scene);
    // Two untimed frames, so the first-time work of drawing stays out of the result.
    scene.RunFrames(2);
    for (auto _ : state) scene.Frame(1.0 / 60.0);
    state.counters["sprites"] = renderer.SpritesDrawn();
}
BENCHMARK(BM_DrawFieldFrameSoftware)->Unit(benchmark::kMillisecond);

// A busy moment of a battle, built in code.
struct Battle {
    // Declared before scene, which is built with it and must be destroyed before it.
    EngineContext engine;
    Scene scene{engine};
    // Not owned: these point into objects of the scene, and Frame moves them.
    std::vector<Transform*> shots;

    Battle() {
        // Comes first, since the pictures loaded below are found through these folders.
        engine.SetFolders({VARN_SOURCE_DIR "/assets", {}});
        GameObject* cam = scene.CreateObject("Main Camera");
        cam->transform.SetPosition({0, 16, 7.3f});
        cam->transform.SetRotation(Camera::PitchedRotation());
        cam->AddComponent<Camera>()->orthoSize = 13.33f;
        Sprite("Ground/Ground0", {0, 0, 45}, true, 0, false);
        const char* lying[] = {"Enemies/Lvl0/Soldier/Rifleman/Idle", "Enemies/Lvl0/Soldier/Gunner/Idle",
                               "Ground/Obstacles/Crate", "Ground/Obstacles/Sandbags", "Dev/Soldier"};
        const char* standing[] = {"Ground/SideObjs/Lvl0/Tree1", "Ground/SideObjs/Lvl0/Tree2", "Dev/Tree"};
        for (int i = 0; i < 60; ++i) {
            // Scatters by fixed strides, the same on every run: x from -7 to 7, z from 3 to 30.
            // For i = 1, 37 % 15 = 7 gives x = 0 and 53 % 28 = 25 gives z = 28.
            const float x = -7 + float((i * 37) % 15), z = 3 + float((i * 53) % 28);
            // Every fourth sprite stands upright, 15 of the 60, at a higher sorting order than the
            // 45 lying ones.
            if (i % 4 == 3) {
                Sprite(standing[i % 3], {x, 1.5f, z}, false, 3, true);
            } else {
                Sprite(lying[i % 5], {x, 0.02f, z}, true, 2, i % 2 == 0);
            }
        }
        const ParticleSystem::Facing facings[] = {
            ParticleSystem::Facing::Camera, ParticleSystem::Facing::Ground, ParticleSystem::Facing::Camera,
            ParticleSystem::Facing::Local};
        const char* pictures[] = {nullptr, "Effects/Dust/Puff1", "Effects/Dust/Cloud",
                                  "Effects/Sparkle/Glint"};
        for (int i = 0; i < 4; ++i) {
            GameObject* o = scene.CreateObject("Effect");
            o->transform.SetPosition({-4.5f + 3 * i, 0.3f, 8.0f + 4 * i});
            auto* ps = o->AddComponent<ParticleSystem>();
            ps->maxParticles = 50;  // 200 in all, once full
            // Fills the 50 places in about a quarter of a second. With lives of 3 to 4 s the cap,
            // not the rate, then sets the count.
            ps->emissionRate = 200;
            ps->startLifetime = {3, 4};
            ps->startSpeed = {0.5f, 1.5f};
            ps->startSize = {0.3f, 0.6f};
            ps->shape = ParticleSystem::Shape::Sphere;
            ps->colorOverLifeEnd = {1, 1, 1, 0.2f};
            ps->sizeOverLifeEnd = 1.5f;
            ps->facing = facings[i];
            // Fixed seeds, 7 to 10, keep the particles alike from run to run.
            ps->randomSeed = 7 + i;
            // The first system has no picture and keeps its default sprite setting, so both cases
            // are drawn.
            if (pictures[i]) ps->sprite = Sprite::Load(engine.Resources(), pictures[i]);
        }
        for (int i = 0; i < 10; ++i) {
            GameObject* o = scene.CreateObject("Shot");
            auto* t = o->AddComponent<TrailRenderer>();
            t->time = 0.4f;
            t->startWidth = 0.25f;
            t->minVertexDistance = 0.1f;
            // Facing alternates by twos and the picture goes by threes, so the ten trails mix
            // them: 0, 3, 6 and 9 have no picture, 1, 4 and 7 the player's, 2, 5 and 8 the
            // enemy's.
            t->facing = i % 2 ? TrailRenderer::Facing::Camera : TrailRenderer::Facing::Ground;
            if (i % 3)
                t->sprite = Sprite::Load(engine.Resources(), i % 3 == 1 ? "Effects/Trails/PlayerTrail"
                                                                        : "Effects/Trails/EnemyTrail");
            shots.push_back(&o->transform);
        }
    }
    // This method hides the type of the same name inside Battle. Sprite::Load above still compiles
    // because name lookup before :: ignores functions.
    void Sprite(const char* path, Vector3 at, bool lie, int order, bool shadow) {
        GameObject* o = scene.CreateObject(path);
        o->transform.SetPosition(at);
        // Lying sprites are pitched by 90 degrees. The turn about y comes from x, so it varies but
        // repeats: x = 3 gives 120 degrees, and the ground at x = 0 stays unturned.
        o->transform.SetRotation(Quaternion::Euler(lie ? 90.0f : 0.0f, float(int(at.x * 40) % 360), 0));
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSprite(path);
        s->sortingOrder = order;
        s->shadow = shadow;
    }
    // The shots fly round in circles, 12 units a second.
    void Frame() {
        // Read before scene.Frame, so the shots are placed by the time the previous frame ended
        // with.
        const double t = scene.time.time;
        for (size_t i = 0; i < shots.size(); ++i) {
            // 4 radians a second on a radius of 3 make the 12 units a second. Steps of 0.63
            // radians spread ten shots round nearly a full circle.
            const double a = t * 4 + double(i) * 0.63;
            shots[i]->SetPosition(
                {float(std::cos(a) * 3 + (i % 3) * 2 - 2), 0.5f, float(std::sin(a) * 3 + 6 + i * 2)});
        }
        scene.Frame(1.0 / 60.0);
    }
};

// Shared body of the two software benchmarks. With drawOnly the scene's time stands still and each
// iteration draws the same moment again; otherwise each one moves the battle on by a frame.
void BattleFrame(benchmark::State& state, bool drawOnly) {
    // The argument is the width of a portrait picture: 540 gives 960 high, 1080 gives 1920.
    const int width = int(state.range(0)), height = width * 16 / 9;
    // Declared before battle so that it outlives the renderer drawing into it.
    auto target = OffscreenTarget::Create(width, height);
    Battle battle;
    battle.scene.Engine().View().SetSize(width, height);
    Renderer& renderer = battle.scene.AddSystem<Renderer>(*target);
    // Two seconds of battle, also longer than the 0.4 s a trail lasts, so the trails have their
    // full length.
    for (int i = 0; i < 120; ++i) battle.Frame();  // particles at their full count, rasters made
    for (auto _ : state) {
        if (drawOnly) {
            renderer.Draw(battle.scene);
        } else {
            battle.Frame();
        }
    }
    state.counters["sprites"] = renderer.SpritesDrawn();
    state.counters["particles"] = renderer.ParticlesDrawn();
    state.counters["trails"] = renderer.TrailsDrawn();
    state.counters["textures"] = renderer.Sprites().TextureCount();
}

// The whole frame: animation, particles, trails, drawing.
void BM_BattleFrameSoftware(benchmark::State& state) {
    BattleFrame(state, false);
}
BENCHMARK(BM_BattleFrameSoftware)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

// Drawing alone.
void BM_BattleDrawSoftware(benchmark::State& state) {
    BattleFrame(state, true);
}
BENCHMARK(BM_BattleDrawSoftware)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

void BM_BattleFrameWindow(benchmark::State& state) {
    // Checks for X11 or Wayland before any window is tried. SkipWithError only marks the run as
    // failed, so each of these exits needs its own return.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for this one");
        return;
    }
    // SDL reads this hint when it creates a renderer, so it must be set before the window opens.
    // With vsync on, the times would show the display's refresh rate.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    Window::Options options;
    options.width = int(state.range(0));
    options.height = options.width * 16 / 9;
    auto window = Window::Open(options);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(window->SdlRenderer(), &info);
    // Puts the name of SDL's chosen backend beside the result, since times from different backends
    // do not compare.
    state.SetLabel(info.name);
    {
        // The inner block ends the battle, and the renderer in its scene, while the window still
        // exists.
        Battle battle;
        Renderer& renderer = battle.scene.AddSystem<Renderer>(*window);
        for (int i = 0; i < 120; ++i) battle.Frame();
        for (auto _ : state) battle.Frame();
        state.counters["particles"] = renderer.ParticlesDrawn();
        state.counters["textures"] = renderer.Sprites().TextureCount();
        // Empties the scene after the counters have been read and before the window goes.
        battle.scene.Clear();
    }
}
BENCHMARK(BM_BattleFrameWindow)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

void BM_WorldToScreen(benchmark::State& state) {
    Scene scene;
    GameObject* o = scene.CreateObject("Main Camera");
    o->transform.SetPosition({0, 16, 5});
    o->transform.SetRotation(Camera::PitchedRotation());
    auto* cam = o->AddComponent<Camera>();
    Vector3 p{1, 0, 10};
    for (auto _ : state) {
        benchmark::DoNotOptimize(cam->WorldToScreen(p));
        // Moves the point a little each time, so the projection's input is never a constant the
        // compiler could work out once.
        p.z += 1e-4f;
    }
}
BENCHMARK(BM_WorldToScreen);

}  // namespace
