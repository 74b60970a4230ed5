#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace varn::test {
namespace {

// Flies its object along +z at a fixed speed each physics step, as the game's bullets do.
class Flight : public Component {
public:
    float speed = 60;
    void OnFixedUpdate() override { GetTransform()->Translate({0, 0, speed * GetTime().deltaTime}); }
};

// Goes back to the pool (is switched off) at the first thing it meets.
class Burst : public Component {
public:
    void OnTriggerEnter(Collider&) override { GetGameObject()->SetActive(false); }
};

class SweepTest : public PhysicsFixture {
protected:
    GameObject* Bullet(const std::string& layer, float radius = 0.1f) {
        GameObject* bullet = Make("Bullet", layer, {0, 0, 0});
        bullet->AddComponent<Body>()->SetKinematic(true);
        auto* sphere = bullet->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetTrigger(true);
        bullet->AddComponent<Flight>();
        return bullet;
    }
};

TEST_F(SweepTest, FastBulletMeetsAThinWallItWouldStepOver) {
    // At 60 units a second a step is 1.2 units: the bullet is at 2.4, then at 3.6, never inside.
    GameObject* wall = Box("Wall", "Cover", {0, 0, 3}, {4, 1, 0.05f});
    GameObject* bullet = Bullet("PlayerShot");
    Steps(2);
    EXPECT_NEAR(bullet->transform.Position().z, 2.4f, 1e-4f);
    EXPECT_EQ(Heard(wall), 0);
    Steps(1);
    EXPECT_EQ(Log(wall), std::vector<std::string>{"Bullet"});
    EXPECT_EQ(Log(bullet), std::vector<std::string>{"Wall"});
    Steps(3);
    EXPECT_EQ(Heard(wall), 1);
}

TEST_F(SweepTest, FastBulletMeetsASmallTargetBetweenTwoSteps) {
    // The target spans 1.5..2.1; the bullet's disc covers 1.1..1.3, then 2.3..2.5.
    GameObject* enemy = Make("Enemy", "Enemy", {0, 0, 1.8f});
    enemy->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    Bullet("PlayerShot");
    Steps(3);
    EXPECT_EQ(Log(enemy), std::vector<std::string>{"Bullet"});
}

TEST_F(SweepTest, SweepKeepsToTheLayerMatrix) {
    GameObject* player = Walker("Player", {0, 0, 1.8f}, 0.3f);
    GameObject* enemy = Make("Enemy", "Enemy", {0, 0, 4.2f});
    enemy->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    GameObject* bullet = Bullet("PlayerShot");
    Steps(4);
    EXPECT_EQ(Heard(player), 0);
    EXPECT_EQ(Log(enemy), std::vector<std::string>{"Bullet"});
    EXPECT_EQ(Log(bullet), std::vector<std::string>{"Enemy"});
}

TEST_F(SweepTest, HitsAlongThePathComeInPathOrder) {
    GameObject* wall = Box("Wall", "Cover", {0, 0, 1.6f}, {4, 1, 0.05f});
    GameObject* enemy = Make("Enemy", "Enemy", {0, 0, 2.0f});
    enemy->AddComponent<CapsuleCollider>()->SetRadius(0.15f);
    GameObject* bullet = Bullet("PlayerShot");
    bullet->AddComponent<Burst>();
    Steps(3);
    EXPECT_EQ(Log(bullet), std::vector<std::string>{"Wall"});
    // The bullet burst on the wall in front of it; gone, it is heard by neither.
    EXPECT_EQ(Heard(wall), 0);
    EXPECT_EQ(Heard(enemy), 0);
}

TEST_F(SweepTest, SlowTriggerIsNotSweptAndMeetsOnlyWhatItReaches) {
    GameObject* wall = Box("Wall", "Cover", {0, 0, 1}, {4, 1, 0.1f});
    GameObject* bullet = Bullet("PlayerShot", 0.2f);
    bullet->GetComponent<Flight>()->speed = 10;  // 0.2 a step, within its own width
    Steps(3);
    EXPECT_EQ(Heard(wall), 0);
    Steps(2);
    EXPECT_EQ(Heard(wall), 1);
}

}  // namespace
}  // namespace varn::test
