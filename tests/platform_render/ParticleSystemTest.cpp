/*
 * Steps particle systems through fixed frames and checks counts, lifetimes, motion and colours
 * against hand-worked numbers. Effect wakes a system only once its values are set; the tests then
 * run its scene and read the live particles back. Where a count must be exact, the lifetime range
 * is closed to one value, such as {10, 10}, so chance plays no part. The last test starts from a
 * JSON prefab instead, instantiated from a template store into a second scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationSystem.h"
#include "platform/content/PrefabLoader.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

struct Effect {
    Scene scene;
    GameObject* object = scene.CreateObject("Dust");
    ParticleSystem* ps = nullptr;

    // Adding the component to an inactive object keeps it from playing on default values. As setup
    // is a plain function pointer, a lambda passed here cannot capture; a value that varies
    // between runs is set on ps afterwards.
    explicit Effect(int seed = 0, void (*setup)(ParticleSystem&) = nullptr) {
        object->SetActive(false);  // authored values first, then it wakes and plays
        ps = object->AddComponent<ParticleSystem>();
        ps->randomSeed = seed;
        if (setup) setup(*ps);
        object->SetActive(true);
    }
    void Frames(int n, double dt = 0.05) { scene.RunFrames(n, dt); }
};

void Spray(ParticleSystem& p) {
    p.emissionRate = 40;
    p.startLifetime = {0.3f, 0.9f};
    p.startSpeed = {1, 3};
    p.startSize = {0.1f, 0.3f};
    p.shape = ParticleSystem::Shape::Sphere;
    p.shapeRadius = 0.5f;
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    Effect a(7, Spray), b(7, Spray), c(8, Spray);
    // Forty frames make 2 s, over twice the longest lifetime of 0.9 s, so the comparison takes in
    // particles born after others died. The count check also keeps the indexing of b below within
    // bounds.
    for (int frame = 0; frame < 40; ++frame) {
        a.Frames(1);
        b.Frames(1);
        c.Frames(1);
        ASSERT_EQ(a.ps->ParticleCount(), b.ps->ParticleCount()) << "frame " << frame;
    }
    ASSERT_GT(a.ps->ParticleCount(), 0u);
    bool differs = a.ps->ParticleCount() != c.ps->ParticleCount();
    for (size_t i = 0; i < a.ps->ParticleCount(); ++i) {
        const auto& pa = a.ps->Particles()[i];
        const auto& pb = b.ps->Particles()[i];
        EXPECT_EQ(pa.lifetime, pb.lifetime);
        EXPECT_EQ(pa.position, pb.position);
        EXPECT_EQ(pa.size, pb.size);
        if (i < c.ps->ParticleCount()) differs = differs || pa.lifetime != c.ps->Particles()[i].lifetime;
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleSystemTest, WithoutASeedSystemsDrawTheirOwnStreamsInCreationOrder) {
    // Equal results from two runs need the unseeded streams to start over with a new scene, not
    // carry on from the last one. After 0.5 s front() has something to return: particles born in
    // the last 0.3 s cannot have died.
    auto run = [] {
        Scene scene;
        std::vector<float> lifetimes;
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 2; ++i) {
            GameObject* o = scene.CreateObject("Fx");
            o->SetActive(false);
            ParticleSystem* p = o->AddComponent<ParticleSystem>();
            Spray(*p);
            o->SetActive(true);
            systems.push_back(p);
        }
        scene.RunFrames(10, 0.05);
        for (auto* p : systems) lifetimes.push_back(p->Particles().front().lifetime);
        return lifetimes;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    EXPECT_NE(first[0], first[1]);
}

TEST(ParticleSystemTest, RateAndBurstsGiveTheirCountsAndParticlesDieAtTheirLifetime) {
    // The rate gives 20 over the 1 s duration and the bursts 5 and 3; at a lifetime of 10 s none
    // has died, so 28 remain. Living particles keep IsPlaying true after emission has ended.
    Effect fx(1, [](ParticleSystem& p) {
        p.loop = false;
        p.duration = 1;
        p.emissionRate = 20;
        p.bursts = {{0, 5}, {0.5f, 3}};
        p.startLifetime = {10, 10};
    });
    fx.Frames(30);  // 1.5 s: the whole duration
    EXPECT_EQ(fx.ps->ParticleCount(), 20u + 5 + 3);
    EXPECT_TRUE(fx.ps->IsPlaying());
    EXPECT_FALSE(fx.ps->IsEmitting());

    Effect shortLived(1, [](ParticleSystem& p) {
        p.loop = false;
        p.emissionRate = 0;
        p.bursts = {{0, 6}};
        p.startLifetime = {0.52f, 0.52f};
    });
    shortLived.Frames(10);  // 0.5 s
    EXPECT_EQ(shortLived.ps->ParticleCount(), 6u);
    EXPECT_NEAR(shortLived.ps->Particles()[0].age, 0.45f, 1e-4f);  // born at the end of the first frame
    // Two frames take the age from 0.45 through 0.50 to 0.55, past the lifetime of 0.52; one would
    // not be enough.
    shortLived.Frames(2);
    EXPECT_EQ(shortLived.ps->ParticleCount(), 0u);
}

TEST(ParticleSystemTest, ALoopingSystemRepeatsItsBurstsEveryCycle) {
    Effect fx(1, [](ParticleSystem& p) {
        p.duration = 0.5f;
        p.emissionRate = 0;
        // Cycles of 0.5 s put this burst at 0.1, 0.6, 1.1 and 1.6 s, so 4 x 2 = 8. The fifth is
        // due at 2.1 s, just after the run ends.
        p.bursts = {{0.1f, 2}};
        p.startLifetime = {10, 10};
    });
    fx.Frames(41);  // 2.05 s: four cycles and a bit
    EXPECT_EQ(fx.ps->ParticleCount(), 8u);
}

TEST(ParticleSystemTest, StopEndsEmissionAndTheStopActionFreesThePooledObject) {
    Effect fx(1, [](ParticleSystem& p) {
        p.emissionRate = 20;
        p.startLifetime = {0.3f, 0.3f};
        p.stopAction = ParticleSystem::StopAction::Disable;
    });
    fx.Frames(10);
    ASSERT_GT(fx.ps->ParticleCount(), 0u);
    fx.ps->Stop();
    EXPECT_FALSE(fx.ps->IsPlaying());
    EXPECT_TRUE(fx.ps->IsAlive());
    // Nine frames follow Stop. After four (0.2 s) particles born shortly before it are still
    // within their 0.3 s, so the object must stay active; after nine (0.45 s) the last has died
    // and the stop action has run.
    fx.Frames(1);
    const size_t left = fx.ps->ParticleCount();
    fx.Frames(3);
    EXPECT_LT(fx.ps->ParticleCount(), left);  // no new ones
    EXPECT_TRUE(fx.object->ActiveSelf());
    fx.Frames(5);
    EXPECT_FALSE(fx.ps->IsAlive());
    EXPECT_FALSE(fx.object->ActiveSelf());
    fx.object->SetActive(true);  // spawned again from the pool: plays afresh
    EXPECT_TRUE(fx.ps->IsPlaying());
    fx.Frames(2);
    EXPECT_GT(fx.ps->ParticleCount(), 0u);
}

TEST(ParticleSystemTest, EmitClearAndPlayByHand) {
    Effect fx(1, [](ParticleSystem& p) {
        p.playOnEnable = false;
        p.emissionRate = 100;
    });
    fx.Frames(5);
    EXPECT_EQ(fx.ps->ParticleCount(), 0u);
    EXPECT_FALSE(fx.ps->IsAlive());
    // Emit adds its particles at once, though the system is not playing. After Play, one frame of
    // 0.05 s at 100 per second gives the 5 expected below.
    fx.ps->Emit(4);
    EXPECT_EQ(fx.ps->ParticleCount(), 4u);
    fx.ps->Clear();
    EXPECT_EQ(fx.ps->ParticleCount(), 0u);
    fx.ps->Play();
    fx.Frames(1);
    EXPECT_EQ(fx.ps->ParticleCount(), 5u);
    fx.ps->Stop(true);
    EXPECT_EQ(fx.ps->ParticleCount(), 0u);
}

TEST(ParticleSystemTest, GravityPullsDownAndTimeScaleZeroFreezes) {
    Effect fx(1, [](ParticleSystem& p) {
        p.playOnEnable = false;
        p.startSpeed = {0, 0};
        p.gravity = 1;
        p.startLifetime = {5, 5};
        p.simulationSpace = ParticleSystem::Space::World;
    });
    fx.ps->Emit(1);
    fx.Frames(20);  // 1 s
    // The gravity field multiplies 9.81, so 1 s from rest gives -9.81 units per second.
    EXPECT_NEAR(fx.ps->Particles()[0].velocity.y, -9.81f, 1e-3f);
    const Vector3 before = fx.ps->Particles()[0].position;
    fx.scene.time.timeScale = 0;
    fx.Frames(20);
    EXPECT_EQ(fx.ps->Particles()[0].position, before);
}

TEST(ParticleSystemTest, LocalParticlesFollowTheObjectAndWorldOnesStay) {
    for (const auto space : {ParticleSystem::Space::Local, ParticleSystem::Space::World}) {
        Effect fx(1, [](ParticleSystem& p) {
            p.playOnEnable = false;
            p.startSpeed = {0, 0};
            p.startLifetime = {5, 5};
        });
        // Setting the space after waking is still in time, as nothing has been emitted. The
        // particle is born at x = 0 before the object moves to 3: a local one is then seen at 3, a
        // world one at 0.
        fx.ps->simulationSpace = space;
        fx.ps->Emit(1);
        fx.object->transform.SetLocalPosition({3, 0, 0});
        fx.Frames(1);
        const Vector3 seen = fx.ps->WorldPosition(fx.ps->Particles()[0]);
        EXPECT_FLOAT_EQ(seen.x, space == ParticleSystem::Space::Local ? 3 : 0);
    }
}

TEST(ParticleSystemTest, ColourAndSizeChangeOverLife) {
    Effect fx(1, [](ParticleSystem& p) {
        p.playOnEnable = false;
        p.startLifetime = {1, 1};
        p.startSize = {2, 2};
        p.startColorA = p.startColorB = {1, 0.5f, 0, 1};
        p.colorOverLifeEnd = {1, 1, 1, 0};
        p.sizeOverLifeEnd = 0;
    });
    fx.ps->Emit(1);
    fx.scene.RunFrames(1, 0.25);
    const auto& p = fx.ps->Particles()[0];
    // A quarter of the life has passed. The end values are factors on the start values: alpha is 1
    // x 0.75, size 2 x 0.75 = 1.5, and green stays 0.5 x 1. Blending towards the end colour itself
    // would give green 0.625.
    EXPECT_NEAR(p.color.a, 0.75f, 1e-5f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(p.size, 1.5f, 1e-5f);
}

}  // namespace
}  // namespace varn

namespace varn {
namespace {

TEST(ParticleSystemTest, AnEffectPrefabSetsEveryField) {
    const auto doc = nlohmann::json::parse(R"({"root": {"name": "dustPuff", "components": [
      {"component": "ParticleSystem", "duration": 0.5, "loop": false, "startLifetime": [0.2, 0.4],
       "startColorA": "#c2b280", "bursts": [{"time": 0, "count": 12}], "shape": "Circle",
       "simulationSpace": "World", "stopAction": "Disable", "sprite": "Effects/Dust/Puff1", "randomSeed": 3},
      {"component": "TrailRenderer", "time": 0.2, "startWidth": 0.15, "sprite": "Effects/Trails/PlayerTrail"}]}})");
    Scene store(Scene::Kind::TemplateStore);
    JsonFieldReader::Resolvers resolvers;
    resolvers.asset = [](std::type_index t, const std::string& p) {
        return test::TestEngine().Resources().LoadAsset(t, p);
    };
    PrefabLoader loader(store, resolvers);
    GameObject* prefab = loader.LoadPrefab(doc, "dustPuff.prefab.json");
    Scene scene;
    GameObject* puff = scene.Instantiate(*prefab);
    auto* ps = puff->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_FALSE(ps->loop);
    EXPECT_EQ(ps->shape, ParticleSystem::Shape::Circle);
    EXPECT_EQ(ps->simulationSpace, ParticleSystem::Space::World);
    EXPECT_EQ(ps->stopAction, ParticleSystem::StopAction::Disable);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 12);
    ASSERT_TRUE(ps->sprite);
    EXPECT_FALSE(ps->sprite->IsPlaceholder());
    EXPECT_TRUE(puff->GetComponent<TrailRenderer>()->sprite);
    scene.RunFrames(1, 0.05);
    EXPECT_EQ(ps->ParticleCount(), 12u);
    // This makes 1.05 s in all. Emission ends at 0.5 s and a particle lives 0.4 s at most, so the
    // effect is over by 0.9 s: Disable also acts on a natural end, without Stop.
    scene.RunFrames(20, 0.05);
    EXPECT_FALSE(puff->ActiveSelf());  // the pooled puff freed itself
}

}  // namespace
}  // namespace varn
