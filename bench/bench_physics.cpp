// One fixed physics step of a busy 20 x 90 battlefield: triggers and bodies among obstacles.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace varn {
namespace {

// Both MoveByCode and the physics step use this, so velocities mean units per second in either.
constexpr float kStep = 0.02f;
constexpr float kWidth = 20, kLength = 90;

class EnterCounter : public Component {
public:
    // Shared by all objects and all benchmarks and never reset; callers note its value before the
    // loop and Report subtracts it.
    static inline long long count = 0;
    void OnTriggerEnter(Collider&) override { ++count; }
};

// If the settings cannot be loaded, the benchmark goes on with default-constructed Layers.
Layers GameLayers() {
    std::string error;
    auto layers = Layers::Load(std::string(VARN_SOURCE_DIR) + "/assets/settings/layers.json", error);
    return layers ? *layers : Layers();
}

// Velocity is kept here because these objects are moved by setting their position, not by the
// physics.
struct Mover {
    GameObject* obj;
    Vector3 velocity;
};

// A scene with a physics world, filled by the methods below. Everything random comes from one
// seeded generator, so the order of the calls that fill the field is part of the layout: swapping
// two of them, or drawing one more number, changes what is measured.
class Battlefield {
public:
    explicit Battlefield(uint32_t seed)
        : random(seed), layers(GameLayers()), world(scene.AddSystem<PhysicsWorld>(layers)) {}

    Vector3 RandomPoint() {
        // Half a unit inside the edges and at height 0, so all objects share one plane.
        return {random.Range(0.5f, kWidth - 0.5f), 0, random.Range(0.5f, kLength - 0.5f)};
    }
    Vector3 RandomVelocity(float speed) {
        // A direction anywhere on the full circle; the vector's length is the given speed.
        const float angle = random.Range(0.0f, 2 * kPi);
        return {std::cos(angle) * speed, 0, std::sin(angle) * speed};
    }

    GameObject* Object(const char* layer, Vector3 at) {
        GameObject* obj = scene.CreateObject(layer);
        obj->SetLayer(layers.IndexOf(layer));
        obj->transform.SetPosition(at);
        obj->AddComponent<EnterCounter>();
        return obj;
    }
    void Obstacles(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* obj = Object("Cover", RandomPoint());
            // Turned boxes, so the obstacles are not all aligned with the axes.
            obj->transform.SetEulerAngles({0, random.Range(0.0f, 90.0f), 0});
            obj->AddComponent<BoxCollider>()->SetSize(
                {random.Range(0.5f, 1.5f), 1, random.Range(0.5f, 1.5f)});
        }
    }
    // Triggers moved by code, as bullets are.
    void MovingTriggers(int n, float slowSpeed, float fastSpeed, int fastOnes) {
        for (int i = 0; i < n; ++i) {
            GameObject* obj = Object(i % 2 ? "PlayerShot" : "EnemyShot", RandomPoint());
            obj->AddComponent<Body>()->SetKinematic(true);
            auto* sphere = obj->AddComponent<SphereCollider>();
            sphere->SetRadius(0.15f);
            sphere->SetTrigger(true);
            // The first fastOnes get the high speed. At 60 units a second one goes 1.2 units a
            // step, four times its own 0.3 diameter, and could jump past thin cover if only end
            // positions were tested; at 6 it goes 0.12.
            movers.push_back({obj, RandomVelocity(i < fastOnes ? fastSpeed : slowSpeed)});
        }
    }
    void StaticTriggers(int n, const char* layer) {
        for (int i = 0; i < n; ++i) {
            auto* sphere = Object(layer, RandomPoint())->AddComponent<SphereCollider>();
            sphere->SetRadius(0.5f);
            sphere->SetTrigger(true);
        }
    }
    // Bodies under physics, bouncing off the field's edges.
    void MovingBodies(int n, const char* layer, float speed) {
        for (int i = 0; i < n; ++i) {
            GameObject* obj = Object(layer, RandomPoint());
            auto* body = obj->AddComponent<Body>();
            // Without this they would fall out of the plane where the cover and triggers are.
            body->SetUseGravity(false);
            body->SetVelocity(RandomVelocity(speed));
            obj->AddComponent<SphereCollider>()->SetRadius(0.3f);
            bodies.push_back(body);
        }
    }

    void MoveByCode() {
        for (Mover& m : movers) {
            Vector3 p = m.obj->transform.Position() + m.velocity * kStep;
            // Only the velocity turns; the position is kept even when past the edge. From x = 19.5
            // at 60 a second: 20.7, then back to 19.5.
            Bounce(p, m.velocity);
            m.obj->transform.SetPosition(p);
        }
    }
    void BounceBodies() {
        for (Body* b : bodies) {
            Vector3 p = b->GetTransform()->Position();
            Vector3 v = b->Velocity();
            Bounce(p, v);
            // Written only when Bounce turned it, leaving the other bodies' velocities to the
            // physics.
            if (!(v == b->Velocity())) b->SetVelocity(v);
        }
    }
    static void Bounce(Vector3& p, Vector3& v) {
        // Flips only when the object is outside and still heading out. Without the sign test, one
        // still outside at the next call would be turned outwards again.
        if ((p.x < 0 && v.x < 0) || (p.x > kWidth && v.x > 0)) v.x = -v.x;
        if ((p.z < 0 && v.z < 0) || (p.z > kLength && v.z > 0)) v.z = -v.z;
    }
    void Step() { world.FixedStep(scene, kStep); }

    Scene scene;
    Random random;
    Layers layers;
    // Bound in the constructor from scene and layers, so it must stay declared after both: members
    // are initialised in declaration order.
    PhysicsWorld& world;
    std::vector<Mover> movers;
    std::vector<Body*> bodies;
};

void Report(benchmark::State& state, long long entersBefore) {
    // The mean number of trigger entries per iteration, a check that the field is really busy.
    // Call it after the loop, when iterations() holds the full count.
    state.counters["enters/step"] = benchmark::Counter(
        static_cast<double>(EnterCounter::count - entersBefore) / static_cast<double>(state.iterations()));
}

// 200 triggers moved by code (50 of them bullets at 60 units a second, swept) among 300 obstacles.
void BM_MovingTriggersAmongObstacles(benchmark::State& state) {
    Battlefield field(7);
    field.Obstacles(300);
    field.MovingTriggers(200, 6, 60, 50);
    // One untimed step first, so that objects placed overlapping do not add their first entries to
    // the count.
    field.Step();
    const long long before = EnterCounter::count;
    for (auto _ : state) {
        field.MoveByCode();
        field.Step();
    }
    Report(state, before);
}
BENCHMARK(BM_MovingTriggersAmongObstacles)->Unit(benchmark::kMicrosecond);

// 300 bodies under physics (100 of them debris meeting the cover) and 200 standing triggers.
void BM_MovingBodiesAndTriggers(benchmark::State& state) {
    Battlefield field(11);
    field.Obstacles(300);
    field.MovingBodies(200, "Enemy", 3);
    field.MovingBodies(100, "Debris", 5);
    field.StaticTriggers(200, "MineZone");
    field.Step();
    const long long before = EnterCounter::count;
    for (auto _ : state) {
        // Bodies carried over an edge by the last step are turned before the next one.
        field.BounceBodies();
        field.Step();
    }
    Report(state, before);
}
BENCHMARK(BM_MovingBodiesAndTriggers)->Unit(benchmark::kMicrosecond);

// One character controller move of a frame among 300 obstacles.
void BM_CharacterControllerMove(benchmark::State& state) {
    Battlefield field(13);
    field.Obstacles(300);
    GameObject* player = field.Object("Player", {10, 0, 1});
    auto* controller = player->AddComponent<CharacterController>();
    // The only physics step here; the loop times the controller's moves alone.
    field.Step();
    Vector3 velocity = field.RandomVelocity(5);
    for (auto _ : state) {
        Vector3 p = player->transform.Position();
        // Works on a copy of the position: only the turned velocity is used, and the player is
        // moved by Move alone, 5/60 or about 0.083 units at a time.
        Battlefield::Bounce(p, velocity);
        controller->Move(velocity * (1.0f / 60.0f));
    }
}
BENCHMARK(BM_CharacterControllerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varn
