/*
 * Checks how damage, protection and reset move a Destructable between alive and dead, and which
 * events that raises. The fixture gives one object 30 hit points and has its three events append a
 * word to a shared list, so a test can compare the whole sequence at once. The last test needs no
 * fixture and follows a HitTarget past the destruction of its object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Destructable.h"
#include "combat/HitTarget.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using namespace varn;

namespace {

class DestructableTest : public ::testing::Test {
protected:
    void SetUp() override {
        d = scene.CreateObject("Soldier")->AddComponent<Destructable>();
        d->hitPoints = 30;
        d->OnDeath.Add(nullptr, [this] { events.push_back("death"); });
        d->OnHit.Add(nullptr, [this] { events.push_back("hit"); });
        d->OnReset.Add(nullptr, [this] { events.push_back("reset"); });
    }
    Scene scene;
    Destructable* d = nullptr;
    std::vector<std::string> events;
};

TEST_F(DestructableTest, HitsThenTheExactKillingHit) {
    d->TakeDamage(10);
    EXPECT_TRUE(d->IsAlive());
    EXPECT_FLOAT_EQ(d->HealthRatio(), 2.0f / 3);
    // 30 - 10 - 20 lands exactly on 0, which already counts as dead. The killing blow raises death
    // instead of hit.
    d->TakeDamage(20);
    EXPECT_FALSE(d->IsAlive());
    EXPECT_FLOAT_EQ(d->HitPointsRemaining(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"hit", "death"}));
}

TEST_F(DestructableTest, OverkillThenFurtherHitsChangeNothing) {
    d->TakeDamage(100);
    d->TakeDamage(5);
    EXPECT_FLOAT_EQ(d->DamageTaken(), 100) << "kept unclamped, and the late hit ignored";
    // 30 - 100 is below zero, yet the ratio stops at 0.
    EXPECT_FLOAT_EQ(d->HealthRatio(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"death"}));
}

TEST_F(DestructableTest, ProtectionIgnoresDamageAndResetRevives) {
    d->ProtectionOn = true;
    d->TakeDamage(50);
    EXPECT_TRUE(events.empty());
    d->ProtectionOn = false;
    d->TakeDamage(50);
    d->Reset();
    EXPECT_TRUE(d->IsAlive());
    EXPECT_FLOAT_EQ(d->HealthRatio(), 1);
    d->TakeDamage(10);
    EXPECT_EQ(events, (std::vector<std::string>{"death", "reset", "hit"}));
}

TEST_F(DestructableTest, SubscribersRunInOrderAndDestroyedOwnersAreSkipped) {
    std::vector<int> order;
    GameObject* bar = scene.CreateObject("HealthBar");
    d->OnDeath.Add(bar, [&] { order.push_back(1); });
    // The first subscriber goes with its owner and the second by its id, so just 3 is left. A null
    // owner ties a subscription to no object.
    const Event::Id second = d->OnDeath.Add(nullptr, [&] { order.push_back(2); });
    d->OnDeath.Add(nullptr, [&] { order.push_back(3); });
    d->OnDeath.Remove(second);
    scene.Destroy(bar);
    // The frame lets the destruction take effect before the event is raised.
    scene.RunFrames(1);
    d->TakeDamage(30);
    EXPECT_EQ(order, (std::vector<int>{3}));
}

TEST(HitTargetTest, FollowsItsTransformAndReadsOriginWhenGone) {
    Scene scene;
    GameObject* body = scene.CreateObject("Body");
    GameObject* chest = scene.CreateObject("Chest", &body->transform);
    chest->transform.SetLocalPosition({0, 1.2f, 0});
    body->transform.SetPosition({3, 0, 4});
    HitTarget t{Ref<Transform>(&chest->transform)};
    EXPECT_NEAR(t.HitPos().y, 1.2f, 1e-5);
    EXPECT_NEAR(t.HitPos().x, 3, 1e-5);
    scene.Destroy(body);
    scene.RunFrames(1);
    EXPECT_EQ(t.HitPos(), Vector3{});
}

}  // namespace
