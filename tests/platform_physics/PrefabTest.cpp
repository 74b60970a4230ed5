/*
 * Checks that physics components written in a prefab file arrive with their settings and work in a
 * live world. The JSON is loaded into a separate template scene, then the prototype is
 * instantiated into the fixture's scene, where one step must produce a trigger event. Getters on
 * the copy are checked before that step, so they show what the file gave rather than what the
 * simulation did.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "platform/content/PrefabLoader.h"

namespace varn::test {
namespace {

using PhysicsPrefabTest = PhysicsFixture;

TEST_F(PhysicsPrefabTest, PrefabFilesAuthorThePhysicsComponents) {
    const auto doc = nlohmann::json::parse(R"({"root": {"name": "Bullet", "layer": 13, "components": [
        {"component": "Body", "kinematic": true, "useGravity": false},
        {"component": "SphereCollider", "isTrigger": true, "radius": 0.25, "center": [0, 0, 0.1]},
        {"component": "CapsuleCollider", "enabled": false, "direction": "Z", "height": 1},
        {"component": "BoxCollider", "size": [1, 2, 3]},
        {"component": "CharacterController", "radius": 0.4}
    ]}})");
    Scene store(Scene::Kind::TemplateStore);
    PrefabLoader loader(store, {});
    GameObject* proto = loader.LoadPrefab(doc, "Bullet.prefab.json");
    // Fatal, because the prototype is dereferenced below.
    ASSERT_NE(proto, nullptr);
    GameObject* enemy = Make("Enemy", "Enemy", {0, 0, 3});
    enemy->AddComponent<CapsuleCollider>()->SetRadius(0.3f);

    // The sphere's centre offset puts it at z 2.9 with radius 0.25, reaching 3.15, and the enemy
    // begins at 2.7, so they overlap from the start. Layer 13 is PlayerShot, which meets Enemy.
    GameObject* bullet = scene.Instantiate(*proto, {0, 0, 2.8f}, Quaternion::Identity());
    bullet->AddComponent<TriggerLog>();
    EXPECT_TRUE(bullet->GetComponent<Body>()->Kinematic());
    EXPECT_EQ(bullet->GetComponent<SphereCollider>()->Radius(), 0.25f);
    // Disabled in the file, so it exists on the copy but stays out of the world, unlike the
    // sphere, which has no enabled key.
    EXPECT_FALSE(bullet->GetComponent<CapsuleCollider>()->InWorld());
    EXPECT_EQ(bullet->GetComponent<CapsuleCollider>()->GetDirection(), CapsuleCollider::Direction::Z);
    EXPECT_EQ(bullet->GetComponent<BoxCollider>()->Size(), Vector3(1, 2, 3));
    EXPECT_EQ(bullet->GetComponent<CharacterController>()->Radius(), 0.4f);
    EXPECT_TRUE(bullet->GetComponent<SphereCollider>()->InWorld());
    Steps(1);
    // Exactly one entry is expected, although the bullet's solid box also covers the enemy.
    EXPECT_EQ(Log(enemy), std::vector<std::string>{"Bullet"});
}

}  // namespace
}  // namespace varn::test
