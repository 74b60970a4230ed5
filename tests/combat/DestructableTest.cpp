#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Destructable.h"
#include "platform/core/Scene.h"

using namespace varn;

namespace {

class DestructableTest : public ::testing::Test {
protected:
    void SetUp() override {
        health = scene.CreateObject("Soldier")->AddComponent<Destructable>();
        health->hitPoints = 30;
        health->OnDeath.Subscribe([this] { events.push_back("death"); });
        health->OnHit.Subscribe([this] { events.push_back("hit"); });
        health->OnReset.Subscribe([this] { events.push_back("reset"); });
    }
    Scene scene;
    Destructable* health = nullptr;
    std::vector<std::string> events;
};

TEST_F(DestructableTest, AHitOfExactlyTheRemainingHealthKills) {
    health->TakeDamage(10);
    health->TakeDamage(20);
    EXPECT_FALSE(health->IsAlive());
    EXPECT_EQ(health->HitPointsRemaining(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"hit", "death"}));
}

TEST_F(DestructableTest, AnOverkillIsKeptButReadsAsNoHealth) {
    health->TakeDamage(45);
    EXPECT_EQ(health->damageTaken, 45);
    EXPECT_EQ(health->HitPointsRemaining(), 0);
    EXPECT_EQ(health->HealthRatio(), 0);
}

TEST_F(DestructableTest, ProtectionAndDeathIgnoreEveryHit) {
    health->ProtectionOn = true;
    health->TakeDamage(50);
    EXPECT_TRUE(health->IsAlive());
    health->ProtectionOn = false;
    health->TakeDamage(50);
    health->TakeDamage(50);
    EXPECT_EQ(health->damageTaken, 50);
    EXPECT_EQ(events, (std::vector<std::string>{"death"}));
}

TEST_F(DestructableTest, AResetRevivesWithFullHealthAndSaysSo) {
    health->TakeDamage(30);
    health->Reset();
    EXPECT_TRUE(health->IsAlive());
    EXPECT_EQ(health->HealthRatio(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"death", "reset"}));
}

TEST_F(DestructableTest, SubscribersRunInSubscriptionOrderAndCanLeave) {
    const int second = health->OnDeath.Subscribe([this] { events.push_back("second"); });
    health->OnDeath.Subscribe([this] { events.push_back("third"); });
    health->OnDeath.Unsubscribe(second);
    health->TakeDamage(30);
    EXPECT_EQ(events, (std::vector<std::string>{"death", "third"}));
}

TEST_F(DestructableTest, ACopyHasNoneOfTheOriginalsListeners) {
    GameObject* copy = scene.Instantiate(*health->gameObject);
    copy->GetComponent<Destructable>()->TakeDamage(30);
    EXPECT_TRUE(events.empty());
}

}  // namespace
