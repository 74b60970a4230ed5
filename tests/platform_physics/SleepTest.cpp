/*
 * Tests when a body that has come to rest stops being simulated, and what must wake it. Most tests
 * throw a shell, run 100 steps until it sleeps, make one change and look at its state after the
 * next step. Others check that sleeping costs nothing in correctness: trigger contacts are neither
 * lost nor repeated, and obstacles that stood still show later changes to rays. Changes are made
 * between steps, since that is when the world compares them with what it knew.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "platform/anim/PropertyBinding.h"

namespace varn::test {
namespace {

class SleepTest : public PhysicsFixture {
protected:
    // A spent shell thrown along the ground, left until it has lain still long enough to sleep.
    GameObject* RestingShell(Vector3 position = {0, 0.5f, 0}) {
        GameObject* shell = Box("Shell", "Debris", position, {0.12f, 0.12f, 0.25f});
        shell->AddComponent<Body>()->SetVelocity({3, 0, 1});
        // 100 steps of 0.02 make 2 seconds. The check below is not fatal, because the helper
        // returns a pointer, so a shell still awake marks the test failed but is handed back all
        // the same.
        Steps(100);
        EXPECT_TRUE(world.Sleeping(*shell->GetComponent<Body>()));
        return shell;
    }
    bool Sleeping(const GameObject* obj) const { return world.Sleeping(*obj->GetComponent<Body>()); }
};

TEST_F(SleepTest, ShellComesToRestSleepsAndStaysPut) {
    GameObject* shell = Box("Shell", "Debris", {0, 0.5f, 0}, {0.12f, 0.12f, 0.25f});
    auto* body = shell->AddComponent<Body>();
    body->SetVelocity({3, 0, 1});
    Steps(5);
    EXPECT_FALSE(Sleeping(shell));  // still flying
    Steps(95);
    EXPECT_TRUE(Sleeping(shell));
    const Vector3 rest = shell->transform.Position();
    EXPECT_GT(rest.x, 0.5f);
    // The object's own position comes down to 0, not the underside of its box, which is 0.12 high.
    EXPECT_EQ(rest.y, 0);
    Steps(50);
    // Exact equality is meant: a sleeping body must not creep by even a rounding error.
    EXPECT_EQ(shell->transform.Position(), rest);
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
    EXPECT_TRUE(body->Grounded());
}

TEST_F(SleepTest, WakesWhenCodeSetsItsVelocity) {
    GameObject* shell = RestingShell();
    const float x = shell->transform.Position().x;
    shell->GetComponent<Body>()->SetVelocity({2, 0, 0});
    Steps(1);
    EXPECT_FALSE(Sleeping(shell));
    // One step at speed 2 moves it 0.04. The margin of 0.001 leaves room for friction within that
    // step.
    EXPECT_NEAR(shell->transform.Position().x, x + 2 * kStep, 1e-3f);
    Steps(100);
    EXPECT_TRUE(Sleeping(shell));  // and sleeps again once it stops
}

TEST_F(SleepTest, WakesWhenItsTransformIsMovedAndStaysWhereItWasPut) {
    GameObject* shell = RestingShell();
    shell->transform.SetPosition({5, 0, -2});
    Steps(1);
    EXPECT_FALSE(Sleeping(shell));
    EXPECT_NEAR(shell->transform.Position().x, 5, 1e-5f);
    EXPECT_NEAR(shell->transform.Position().z, -2, 1e-5f);
    // The body went with it: a ray finds it at the new place.
    RaycastHit hit;
    // The ray covers x 3 to 8 at z -2, so it meets the shell at 5 only if the collider was moved
    // too.
    EXPECT_TRUE(world.Raycast({3, 0, -2}, {1, 0, 0}, 5, hit));
    EXPECT_EQ(hit.collider->GetGameObject(), shell);
}

TEST_F(SleepTest, WakesWhenAnythingThatCouldMoveItChanges) {
    struct Case {
        const char* what;
        std::function<void(GameObject&, GameObject& parent)> change;
    };
    const Case cases[] = {
        {"rotated",
         [](GameObject& s, GameObject&) {
             s.transform.SetEulerAngles({0, 40, 0});
         }},
        {"rescaled",
         [](GameObject& s, GameObject&) {
             s.transform.SetLocalScale({2, 2, 2});
         }},
        {"re-layered", [](GameObject& s, GameObject&) { s.SetLayer(0); }},
        {"made kinematic", [](GameObject& s, GameObject&) { s.GetComponent<Body>()->SetKinematic(true); }},
        {"gravity turned off",
         [](GameObject& s, GameObject&) { s.GetComponent<Body>()->SetUseGravity(false); }},
        {"collider resized",
         [](GameObject& s, GameObject&) {
             s.GetComponent<BoxCollider>()->SetSize({1, 1, 1});
         }},
        {"parent moved",
         [](GameObject&, GameObject& p) {
             p.transform.SetLocalPosition({1, 0, 0});
         }},
        {"collider resized by an animation curve",
         [](GameObject& s, GameObject&) {
             // The size is written through an animation binding rather than the collider's setter,
             // and that route must wake the body as well.
             PropertyBinding width;
             ASSERT_TRUE(width.Bind(s, "BoxCollider", "size", 0));
             width.Write(1);
         }},
        {"parent moved after a read of where it stands",
         [](GameObject& s, GameObject& p) {
             p.transform.SetLocalPosition({0, 0, 0.5f});
             // Reading the world position between two parent moves must not use up the change, or
             // the second move would go unnoticed.
             s.transform.Position();
             p.transform.SetLocalPosition({1, 0, 0});
         }},
        {"body disabled and enabled",
         [](GameObject& s, GameObject&) {
             // Ends in the same state as it began, yet it must wake the body, unlike a value that
             // is set and put back.
             s.GetComponent<Body>()->SetEnabled(false);
             s.GetComponent<Body>()->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh objects for each case, since a change such as turning kinematic would otherwise
        // carry over to the next.
        GameObject* parent = scene.CreateObject("Extras");
        GameObject* shell = Box("Shell", "Debris", {0, 0.5f, 0}, {0.12f, 0.12f, 0.25f});
        shell->transform.SetParent(&parent->transform);
        shell->AddComponent<Body>()->SetVelocity({3, 0, 1});
        Steps(100);
        // Fatal, because a shell that never slept would pass the check below without testing
        // anything.
        ASSERT_TRUE(Sleeping(shell));
        c.change(*shell, *parent);
        Steps(1);
        EXPECT_FALSE(Sleeping(shell));
        scene.Destroy(parent);
        Steps(1);
    }
}

// A change put back before the step leaves it asleep; one made later still wakes it.
TEST_F(SleepTest, AChangeUndoneBeforeTheStepLeavesItAsleepAndALaterOneStillWakesIt) {
    GameObject* parent = scene.CreateObject("Extras");
    GameObject* shell = Box("Shell", "Debris", {0, 0.5f, 0}, {0.12f, 0.12f, 0.25f});
    shell->transform.SetParent(&parent->transform);
    Body* body = shell->AddComponent<Body>();
    body->SetVelocity({3, 0, 1});
    Steps(100);
    ASSERT_TRUE(Sleeping(shell));
    // The parent returns to 0 and the velocity to zero before any step, so the step finds nothing
    // different. The later move to 2 must still be noticed, so the undone one may not leave stale
    // marks behind.
    parent->transform.SetLocalPosition({2, 0, 0});
    parent->transform.SetLocalPosition({0, 0, 0});
    body->SetVelocity({1, 0, 0});
    body->SetVelocity({0, 0, 0});
    Steps(3);
    EXPECT_TRUE(Sleeping(shell));
    parent->transform.SetLocalPosition({2, 0, 0});
    Steps(1);
    EXPECT_FALSE(Sleeping(shell));
}

// An obstacle whose transform stood still for a while rests too; every change made to it after that
// still shows at the next step.
TEST_F(SleepTest, AnObstacleThatStoodStillFollowsEveryLaterChange) {
    const uint32_t cover = 1u << layers.IndexOf("Cover");
    // Casts along +x for at most 10 units, on the Cover layer alone. The distance means something
    // only when the result is true.
    auto hitAt = [&](Vector3 from, float& distance) {
        RaycastHit hit;
        const bool found = world.Raycast(from, {1, 0, 0}, 10, hit, cover);
        distance = hit.distance;
        return found;
    };
    struct Case {
        const char* what;
        std::function<void(GameObject& crate, GameObject& parent)> change;
        Vector3 rayFrom;
        float distance;  // negative: the ray meets nothing
    };
    // The crate is 1 wide at x 3, so its face is at 2.5, and it covers z -2 to 2; rays at z 5 or
    // -4 can't hit it in its old place. Turned, its length of 4 lies along x and the face moves to
    // 3 - 2 = 1. Resized to 3 wide, the face is at 3 - 1.5 = 1.5. Re-layering takes it out of the
    // ray's mask, hence -1.
    const Case cases[] = {
        {"moved",
         [](GameObject& c, GameObject&) {
             c.transform.SetPosition({3, 0, 5});
         },
         {0, 0, 5},
         2.5f},
        {"parent moved",
         [](GameObject&, GameObject& p) {
             p.transform.SetLocalPosition({0, 0, 5});
         },
         {0, 0, 5},
         2.5f},
        {"teleported",
         [&](GameObject& c, GameObject&) {
             world.Teleport(c, {3, 0, -4});
         },
         {0, 0, -4},
         2.5f},
        {"turned",
         [](GameObject& c, GameObject&) {
             c.transform.SetEulerAngles({0, 90, 0});
         },
         {0, 0, 0.25f},
         1.0f},
        {"resized",
         [](GameObject& c, GameObject&) {
             c.GetComponent<BoxCollider>()->SetSize({3, 1, 1});
         },
         {0, 0, 0},
         1.5f},
        {"re-layered",
         [&](GameObject& c, GameObject&) { c.SetLayer(layers.IndexOf("Default")); },
         {0, 0, 0},
         -1},
        {"collider off",
         [](GameObject& c, GameObject&) { c.GetComponent<BoxCollider>()->SetEnabled(false); },
         {0, 0, 0},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = scene.CreateObject("Extras");
        GameObject* crate = Box("Crate", "Cover", {3, 0, 0}, {1, 1, 4});
        crate->transform.SetParent(&parent->transform);
        // Gives the crate time to stand still, so the change meets an obstacle already at rest.
        Steps(20);
        float distance = 0;
        ASSERT_TRUE(hitAt({0, 0, 0}, distance));
        EXPECT_NEAR(distance, 2.5f, 1e-3f);
        c.change(*crate, *parent);
        Steps(1);
        const bool found = hitAt(c.rayFrom, distance);
        EXPECT_EQ(found, c.distance >= 0);
        if (found && c.distance >= 0) {
            EXPECT_NEAR(distance, c.distance, 1e-3f);
        }
        scene.Destroy(parent);
        Steps(1);
    }
}

TEST_F(SleepTest, SolidBodyPushingIntoItWakesItAndMovesIt) {
    GameObject* shell = RestingShell({0, 0, 0});
    const Vector3 rest = shell->transform.Position();
    // Placed from where the shell actually stopped, as it slides away from its starting point
    // first.
    GameObject* crate = Box("Crate", "Cover", rest - Vector3(2, 0, 0), {0.6f, 0.6f, 0.6f});
    auto* push = crate->AddComponent<Body>();
    push->SetUseGravity(false);
    push->friction = 0;
    push->SetVelocity({3, 0, 0});
    bool woke = false;
    for (int i = 0; i < 60; ++i) {
        // Set again each step so that the contact can't slow the crate. At 3 units per second it
        // covers 3.6 units in 60 steps, enough to cross the gap of under 2 and push the shell on.
        push->SetVelocity({3, 0, 0});
        Steps(1);
        // Remembered across steps, because the shell might be asleep again by the end of the loop.
        woke = woke || !Sleeping(shell);
    }
    EXPECT_TRUE(woke);
    EXPECT_GT(shell->transform.Position().x, rest.x + 0.5f);
}

TEST_F(SleepTest, SleepingBodyKeepsItsTriggerState) {
    // On Cover because that is the layer Debris meets. It spans x -0.5 to 3.5, so the shell starts
    // inside and must also come to rest there.
    GameObject* zone = Box("Zone", "Cover", {1.5f, 0, 0}, {4, 1, 4}, true);
    GameObject* shell = RestingShell({0, 0, 0});
    EXPECT_EQ(Log(zone), std::vector<std::string>{"Shell"});
    Steps(200);  // lying asleep inside: no leaving, no entering again
    EXPECT_TRUE(Sleeping(shell));
    EXPECT_EQ(Heard(zone), 1);
    EXPECT_EQ(Heard(shell), 1);

    // A trigger moving off and back over the sleeping shell meets it again, once, and leaves it asleep.
    zone->transform.SetPosition({20, 0, 0});
    Steps(2);
    zone->transform.SetPosition({1.5f, 0, 0});
    Steps(2);
    EXPECT_EQ(Heard(zone), 2);
    Steps(20);
    EXPECT_EQ(Heard(zone), 2);
    EXPECT_TRUE(Sleeping(shell));
}

}  // namespace
}  // namespace varn::test
