/*
 * Checks when a trigger enter is reported, to whom and how often. A test places objects, moves or
 * switches them, calls Steps() so that physics sees the new state, and then reads Log() for the
 * names heard or Heard() for their number. Counts add up over a test, so leaving and coming back
 * shows as 2, not as a fresh 1. Later tests let a handler disable, destroy, clear or throw in the
 * middle of an enter, and check what is still delivered and which bodies remain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"

namespace varn::test {
namespace {

// Runs a test's reaction when its object hears a trigger enter.
class Reaction : public Component {
public:
    // May stay empty: an enter is then ignored, where calling an empty std::function would throw.
    // A handler that captures raw pointers needs their objects alive whenever an enter can still
    // arrive.
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        if (onEnter) onEnter(other);
    }
};

// Fails on each enter, to show what one throwing component does to the others that hear the same
// contact.
class Thrower : public Component {
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

using TriggerTest = PhysicsFixture;

TEST_F(TriggerTest, MovingColliderEntersStaticTriggerOncePerOverlap) {
    GameObject* pickup = Sphere("Pickup", "PlayerZone", {0, 0, 3}, 0.5f, true);
    GameObject* player = Walker("Player", {0, 0, 0});
    auto* controller = player->GetComponent<CharacterController>();
    Steps(1);
    // Thirty moves of 0.1 bring the player from z = 0 to the pickup's centre at z = 3. The steps
    // are much smaller than the pickup's 0.5 radius, so the overlap starts part way and then lasts
    // over several steps, which must not be reported again.
    for (int i = 0; i < 30; ++i) {
        controller->Move({0, 0, 0.1f});
        Steps(1);
    }
    EXPECT_EQ(Log(pickup), std::vector<std::string>{"Player"});
    EXPECT_EQ(Log(player), std::vector<std::string>{"Pickup"});
    // Ten steps at rest inside the trigger: an overlap that merely goes on adds nothing to the
    // count.
    Steps(10);
    EXPECT_EQ(Heard(pickup), 1);

    // Leaving is silent, so the count stays at 1. Coming back to z = 3 in one move starts a new
    // overlap and makes it 2 on both sides.
    controller->Move({0, 0, -3});
    Steps(2);
    EXPECT_EQ(Heard(pickup), 1);
    controller->Move({0, 0, 3});
    Steps(1);
    EXPECT_EQ(Heard(pickup), 2);
    EXPECT_EQ(Heard(player), 2);
}

TEST_F(TriggerTest, MovingTriggerEntersStaticCollider) {
    GameObject* wall = Box("Wall", "Cover", {0, 0, 2}, {2, 1, 0.5f});
    GameObject* bullet = Sphere("Bullet", "PlayerShot", {0, 0, 0}, 0.2f, true);
    Steps(1);
    // The bullet is moved through its transform, without a controller, and ends at z = 2, the
    // wall's centre. Here the trigger is the mover and the solid stands still, the reverse of the
    // pickup test.
    for (int i = 0; i < 20; ++i) {
        bullet->transform.Translate({0, 0, 0.1f});
        Steps(1);
    }
    EXPECT_EQ(Log(bullet), std::vector<std::string>{"Wall"});
    EXPECT_EQ(Log(wall), std::vector<std::string>{"Bullet"});
}

TEST_F(TriggerTest, TriggerSwitchedOnAroundStandingCharacterMeetsIt) {
    GameObject* player = Walker("Player", {0, 0, 0});
    GameObject* gate = Box("Gate", "PlayerZone", {0, 0, 0}, {3, 1, 1}, true);
    auto* region = gate->GetComponent<BoxCollider>();
    // Neither object moves in this test, so the enter after SetEnabled(true) can come only from
    // the collider being switched on. The three steps before it show that a disabled region stays
    // silent though the player stands in it.
    region->SetEnabled(false);
    Steps(3);
    EXPECT_EQ(Heard(gate), 0);
    region->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Log(gate), std::vector<std::string>{"Player"});
    EXPECT_EQ(Log(player), std::vector<std::string>{"Gate"});
}

TEST_F(TriggerTest, BlastAppearingOnStandingEnemyMeetsIt) {
    GameObject* enemy = Make("Enemy", "Enemy", {4, 0, 4});
    enemy->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    Steps(2);
    // The centres are 0.5 apart and the radii add up to 1.3, so the two overlap from the blast's
    // first step on. The enemy has already stood for two steps and must still be met.
    GameObject* blast = Make("Blast", "PlayerBlast", {4.5f, 0, 4});
    blast->AddComponent<Body>()->SetKinematic(true);
    auto* sphere = blast->AddComponent<SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(1);
    Steps(1);
    EXPECT_EQ(Log(enemy), std::vector<std::string>{"Blast"});
    EXPECT_EQ(Log(blast), std::vector<std::string>{"Enemy"});
}

TEST_F(TriggerTest, ObjectMovedByCodeStartsMeetingStaticTriggers) {
    GameObject* mine = Sphere("Mine", "MineZone", {0, 0, 5}, 0.5f, true);
    GameObject* enemy = Make("Enemy", "Enemy", {0, 0, 0});
    enemy->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    Steps(2);
    // An enemy that has a collider but no Body and has not moved is not counted as dynamic. Moving
    // its transform is what raises the count to 1 below.
    EXPECT_EQ(world.DynamicCount(), 0u);
    // The radii 0.5 and 0.3 touch when the enemy is about 0.8 short of the mine, near z = 4.2 or
    // some 42 moves. The limit of 50 ends the loop even if no enter comes.
    for (int i = 0; i < 50 && Heard(mine) == 0; ++i) {
        enemy->transform.Translate({0, 0, 0.1f});
        Steps(1);
    }
    EXPECT_EQ(Log(mine), std::vector<std::string>{"Enemy"});
    EXPECT_EQ(world.DynamicCount(), 1u);
}

TEST_F(TriggerTest, DisabledColliderMeetsNothing) {
    GameObject* pickup = Sphere("Pickup", "PlayerZone", {0, 0, 2}, 0.5f, true);
    pickup->GetComponent<SphereCollider>()->SetEnabled(false);
    GameObject* player = Walker("Player", {0, 0, 0});
    // Forty moves carry the player to z = 4, right through the place of the disabled pickup at z =
    // 2 and out on the far side.
    for (int i = 0; i < 40; ++i) {
        player->GetComponent<CharacterController>()->Move({0, 0, 0.1f});
        Steps(1);
    }
    EXPECT_EQ(Heard(pickup), 0);
    EXPECT_EQ(Heard(player), 0);
}

TEST_F(TriggerTest, DisablingEndsTheOverlapAndEnablingEntersAgain) {
    GameObject* zone = Sphere("Zone", "PlayerZone", {0, 0, 0}, 1, true);
    GameObject* player = Walker("Player", {0, 0, 0.5f});
    Steps(1);
    EXPECT_EQ(Heard(zone), 1);
    auto* collider = zone->GetComponent<SphereCollider>();
    collider->SetEnabled(false);
    Steps(1);
    collider->SetEnabled(true);
    // One enter came before the switch-off and one comes after it, which makes 2. The second step
    // would show a repeated enter as 3.
    Steps(2);
    EXPECT_EQ(Heard(zone), 2);
    EXPECT_EQ(Heard(player), 2);
}

TEST_F(TriggerTest, DeactivatingAnObjectRemovesItsBodyAndItsOverlaps) {
    GameObject* zone = Sphere("Zone", "PlayerZone", {0, 0, 0}, 1, true);
    GameObject* player = Walker("Player", {0, 0, 0.5f});
    Steps(1);
    EXPECT_EQ(world.BodyCount(), 2u);
    player->SetActive(false);
    // No step runs between SetActive(false) and this check: the body must leave the world at once,
    // not at the next step.
    EXPECT_EQ(world.BodyCount(), 1u);
    Steps(2);
    player->SetActive(true);
    Steps(1);
    // The player comes back at the same spot, so a second enter is heard only if deactivating it
    // also ended the first overlap.
    EXPECT_EQ(Heard(zone), 2);
}

// The two objects overlap from start to end and never move, so each change in the counts comes
// from a layer change alone.
TEST_F(TriggerTest, LayerChangeCountsFromTheNextStep) {
    GameObject* enemy = Make("Enemy", "Enemy", {0, 0, 0});
    enemy->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    GameObject* bullet = Make("Bullet", "Default", {0, 0, 0.2f});
    bullet->AddComponent<Body>()->SetKinematic(true);
    bullet->AddComponent<SphereCollider>()->SetTrigger(true);
    Steps(2);
    EXPECT_EQ(Heard(enemy), 0);

    bullet->SetLayer(layers.IndexOf("PlayerShot"));
    // Read before any step: SetLayer itself must not deliver an enter. The following step does.
    EXPECT_EQ(Heard(enemy), 0);
    Steps(1);
    EXPECT_EQ(Heard(enemy), 1);
    EXPECT_EQ(Heard(bullet), 1);

    bullet->SetLayer(layers.IndexOf("EnemyShot"));  // does not meet enemies: the overlap ends
    Steps(1);
    bullet->SetLayer(layers.IndexOf("PlayerShot"));
    Steps(1);
    EXPECT_EQ(Heard(enemy), 2);
}

// One row of the layer table: what the two sides are, and whether each should hear the other.
struct MatrixCase {
    const char* mover;   // a trigger that moves
    const char* target;  // a solid that stands
    bool meets;
};

class LayerMatrixTest : public PhysicsFixture, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(LayerMatrixTest, TriggerEntersOnlyWhereTheLayersMeet) {
    const MatrixCase& c = GetParam();
    GameObject* target = Box("Target", c.target, {0, 0, 2}, {1, 1, 1});
    GameObject* mover = Sphere("Mover", c.mover, {0, 0, 0}, 0.3f, true);
    Steps(1);
    // The mover goes from z = 0 to z = 3, past the target's centre at z = 2, so a count of 0 means
    // that the layers kept them apart and not that they never came near.
    for (int i = 0; i < 30; ++i) {
        mover->transform.Translate({0, 0, 0.1f});
        Steps(1);
    }
    // gtest numbers the rows of a parameterised test, so the message adds the two layer names to
    // tell which pair failed.
    EXPECT_EQ(Heard(target), c.meets ? 1 : 0) << c.mover << " into " << c.target;
    EXPECT_EQ(Heard(mover), c.meets ? 1 : 0) << c.mover << " into " << c.target;
}

// Each row runs as a test of its own with a new fixture. Rows with false matter as much as the
// others: PlayerShot into Player must give 0 on both sides.
INSTANTIATE_TEST_SUITE_P(
    Table, LayerMatrixTest,
    ::testing::Values(MatrixCase{"PlayerShot", "Enemy", true}, MatrixCase{"PlayerShot", "Cover", true},
                      MatrixCase{"PlayerShot", "Player", false}, MatrixCase{"EnemyShot", "Player", true},
                      MatrixCase{"EnemyShot", "Enemy", false}, MatrixCase{"PlayerBlast", "Enemy", true},
                      MatrixCase{"PlayerBlast", "Player", false}, MatrixCase{"EnemyBlast", "Player", true},
                      MatrixCase{"BigBlast", "Player", true}, MatrixCase{"BigBlast", "Enemy", true},
                      MatrixCase{"BigBlast", "Cover", false}, MatrixCase{"WarCry", "Enemy", true},
                      MatrixCase{"WarCry", "Player", false}, MatrixCase{"MineZone", "Enemy", true},
                      MatrixCase{"PlayerZone", "Enemy", false}, MatrixCase{"Debris", "Cover", true},
                      MatrixCase{"Default", "Cover", false}, MatrixCase{"Default", "Default", false}));

TEST_F(TriggerTest, TriggerThatSwitchesItselfOffCollectsOnce) {
    GameObject* pickup = Sphere("Pickup", "PlayerZone", {0, 0, 0}, 1, true);
    // Both walkers overlap the pickup in the same step. Switching it off in the first enter must
    // hold back the walker's half of that contact and the whole of the second one.
    pickup->AddComponent<Reaction>()->onEnter = [pickup](Collider&) {
        pickup->GetComponent<SphereCollider>()->SetEnabled(false);
    };
    GameObject* first = Walker("First", {0.5f, 0, 0}, 0.3f);
    GameObject* second = Walker("Second", {-0.5f, 0, 0}, 0.3f);
    Steps(3);
    EXPECT_EQ(Heard(pickup), 1);
    EXPECT_EQ(Heard(first) + Heard(second), 0);  // the pick-up was gone before they heard it
}

TEST_F(TriggerTest, DestroyingDuringContactIsSafe) {
    GameObject* mine = Sphere("Mine", "MineZone", {0, 0, 0}, 1, true);
    Scene* s = &scene;
    mine->AddComponent<Reaction>()->onEnter = [s, mine](Collider& other) {
        s->Destroy(other.GetGameObject());
        s->Destroy(mine);
    };
    GameObject* a = Walker("A", {0.5f, 0, 0}, 0.3f);
    GameObject* b = Walker("B", {-0.5f, 0, 0}, 0.3f);
    // The raw pointers may dangle once the step has run. A Ref turns false when its object is
    // destroyed, so it can still be asked afterwards.
    Ref<GameObject> refA(a), refB(b), refMine(mine);
    Steps(1);
    EXPECT_FALSE(refMine);
    EXPECT_TRUE(refA || refB);
    EXPECT_NE(static_cast<bool>(refA), static_cast<bool>(refB));  // only the first to enter went up
    Steps(5);
    // The mine and one walker are gone, which leaves the body of the other walker.
    EXPECT_EQ(world.BodyCount(), 1u);
}

TEST_F(TriggerTest, DestroyedOverlappingObjectsLeaveNoPairsBehind) {
    GameObject* zone = Sphere("Zone", "PlayerZone", {0, 0, 0}, 1, true);
    const char* names[] = {"A", "B", "C", "D", "E"};
    // The walkers stand at x = 0 to 0.4, well inside the zone's radius of 1, so one step gives
    // five enters.
    for (int i = 0; i < 5; ++i) Walker(names[i], {0.1f * static_cast<float>(i), 0, 0}, 0.3f);
    Steps(1);
    EXPECT_EQ(Heard(zone), 5);
    for (GameObject* obj : scene.RootObjects()) {
        if (obj != zone) scene.Destroy(obj);
    }
    Steps(1);
    EXPECT_EQ(world.BodyCount(), 1u);
    Walker("Late", {0, 0, 0}, 0.3f);
    Steps(1);
    // Five earlier enters and one for the newcomer. A pair left over from a destroyed walker could
    // hide the new enter or add a false one.
    EXPECT_EQ(Heard(zone), 6);
}

TEST_F(TriggerTest, ClearingTheSceneInsideAnEnterIsSafe) {
    GameObject* zone = Sphere("Zone", "PlayerZone", {0, 0, 0}, 1, true);
    Scene* s = &scene;
    // The handler clears the scene while the other walker's contact may still be waiting. It
    // captures the scene and not the zone, which does not outlive the call to Clear().
    zone->AddComponent<Reaction>()->onEnter = [s](Collider&) { s->Clear(); };
    Walker("A", {0.2f, 0, 0}, 0.3f);
    Walker("B", {-0.2f, 0, 0}, 0.3f);
    Steps(2);
    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(TriggerTest, AFailingHandlerIsLoggedAndTheOthersStillHear) {
    std::vector<std::string> errors;
    Log::SetListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    GameObject* zone = Sphere("Zone", "PlayerZone", {0, 0, 0}, 1, true);
    zone->AddComponent<Thrower>();
    zone->AddComponent<TriggerLog>();
    GameObject* player = Walker("Player", {0, 0, 0});
    Steps(1);
    // The listener refers to the local vector, so it is taken off before the first ASSERT, which
    // would leave the test early on failure.
    Log::SetListener({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("OnTriggerEnter"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    // The zone already had a log from Sphere(), so index 1 is the one added after Thrower. Its
    // count of 1 shows that the exception did not stop the components behind it.
    EXPECT_EQ(zone->GetComponents<TriggerLog>().at(1)->Count(), 1);
    EXPECT_EQ(Heard(player), 1);
}

TEST_F(TriggerTest, CopiesFromTemplatesJoinTheWorld) {
    Scene store(Scene::Kind::TemplateStore);
    GameObject* proto = store.CreateObject("Coin");
    proto->SetLayer(layers.IndexOf("PlayerZone"));
    proto->AddComponent<TriggerLog>();
    proto->AddComponent<SphereCollider>()->SetTrigger(true);
    // The template has a collider but lives in a TemplateStore scene, so it must put no body into
    // the physics world. The copy made in the running scene does, which with the player makes 2.
    EXPECT_EQ(world.BodyCount(), 0u);
    GameObject* player = Walker("Player", {3, 0, 0});
    GameObject* coin = scene.Instantiate(*proto, {3, 0, 0.2f}, Quaternion::Identity());
    Steps(1);
    EXPECT_EQ(world.BodyCount(), 2u);
    EXPECT_EQ(Log(coin), std::vector<std::string>{"Player"});
    EXPECT_EQ(Heard(player), 1);
}

}  // namespace
}  // namespace varn::test
