/*
 * Runs bodies through fixed physics steps and checks where they end up: free flight, gravity and
 * landing, friction, walls, layers, kinematic and disabled bodies, and copies. Each test builds
 * objects in the fixture's scene, advances it with Steps and reads the transform back. A step is
 * 0.02 s, so expected distances are velocity times steps times 0.02.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace varn::test {
namespace {

class BodyTest : public PhysicsFixture {
protected:
    // The box is 0.4 wide in x, so its centre stops 0.2 short of a face it hits along that axis.
    // Gravity stays on unless the test turns it off.
    GameObject* Thrown(const std::string& name, const std::string& layer, Vector3 position,
                       Vector3 velocity) {
        GameObject* obj = Box(name, layer, position, {0.4f, 0.2f, 0.8f});
        auto* body = obj->AddComponent<Body>();
        body->SetVelocity(velocity);
        return obj;
    }
};

TEST_F(BodyTest, VelocityMovesTheObjectOverTheGround) {
    GameObject* obj = Thrown("Shell", "Debris", {0, 0, 0}, {3, 0, -1});
    obj->GetComponent<Body>()->SetUseGravity(false);
    // 50 steps make 1 s, so the distance covered equals the velocity.
    Steps(50);
    const Vector3 p = obj->transform.Position();
    EXPECT_NEAR(p.x, 3, 1e-3f);
    EXPECT_NEAR(p.z, -1, 1e-3f);
    EXPECT_EQ(p.y, 0);
}

TEST_F(BodyTest, GravityBringsItDownToTheGroundAndNoFurther) {
    GameObject* obj = Thrown("Shell", "Debris", {0, 2, 0}, {0, 0, 0});
    auto* body = obj->GetComponent<Body>();
    Steps(20);  // 0.4 s: about 2 - g t^2 / 2 = 1.22
    // Summing gravity in 0.02 s steps can miss the exact curve by about 9.81 * 0.02 * 0.4 / 2 =
    // 0.04, which the tolerance covers.
    EXPECT_NEAR(obj->transform.Position().y, 2 - 0.5f * 9.81f * 0.4f * 0.4f, 0.06f);
    EXPECT_FALSE(body->Grounded());
    // A free fall from 2 takes about 0.64 s; these steps bring the total to 1 s, so it has landed.
    Steps(30);
    EXPECT_EQ(obj->transform.Position().y, 0);
    EXPECT_EQ(body->Velocity().y, 0);
    EXPECT_TRUE(body->Grounded());
}

TEST_F(BodyTest, DroppedGunGainsABodyAtRunTimeFliesFallsAndComesToRest) {
    GameObject* gun = Make("Gun", "Debris", {0, 1, 0});
    gun->transform.SetEulerAngles({0, 90, 0});
    Steps(2);
    EXPECT_EQ(world.BodyCount(), 0u);
    auto* body = gun->AddComponent<Body>();
    gun->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.6f});
    // The 90 degree yaw points forward along +x, so the flight shows in x and z must stay near 0.
    body->SetVelocity(gun->transform.Forward() * 5);
    // The count rises as soon as the components are added, before another step runs.
    EXPECT_EQ(world.BodyCount(), 1u);
    Steps(100);
    const Vector3 p = gun->transform.Position();
    EXPECT_GT(p.x, 2.0f);
    EXPECT_LT(p.x, 5.0f);  // friction on the ground stops it
    EXPECT_NEAR(p.z, 0, 1e-3f);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(body->Velocity().x, 0);
    const float rest = p.x;
    Steps(20);
    EXPECT_EQ(gun->transform.Position().x, rest);
}

TEST_F(BodyTest, SolidCoverStopsDebris) {
    Box("Wall", "Cover", {3, 0, 0}, {1, 1, 4});
    GameObject* shell = Thrown("Shell", "Debris", {0, 0, 0}, {8, 0, 0});
    shell->GetComponent<Body>()->SetUseGravity(false);
    Steps(60);
    // The wall's near face is at 3 - 0.5 = 2.5 and the shell's half width is 0.2, so it stops near
    // 2.3. Unhindered, 60 steps at speed 8 would carry it 9.6.
    EXPECT_LT(shell->transform.Position().x, 2.5f - 0.2f + 0.02f);
    EXPECT_GT(shell->transform.Position().x, 2.0f);
}

TEST_F(BodyTest, LayersThatDoNotMeetPassThrough) {
    Box("Wall", "Cover", {3, 0, 0}, {1, 1, 4});
    GameObject* thing = Thrown("Thing", "Default", {0, 0, 0}, {8, 0, 0});
    thing->GetComponent<Body>()->SetUseGravity(false);
    Steps(60);
    EXPECT_GT(thing->transform.Position().x, 5.0f);
}

TEST_F(BodyTest, KinematicBodyIsMovedByCodeOnly) {
    GameObject* obj = Thrown("Bullet", "PlayerShot", {0, 1, 0}, {5, 0, 0});
    obj->GetComponent<Body>()->SetKinematic(true);
    Steps(10);
    // At speed 5 these 10 steps would have moved it by 1 in x; a kinematic body ignores its
    // velocity.
    EXPECT_EQ(obj->transform.Position(), Vector3(0, 1, 0));
    obj->transform.SetPosition({2, 1, 2});
    Steps(10);
    EXPECT_EQ(obj->transform.Position(), Vector3(2, 1, 2));
}

TEST_F(BodyTest, CodeCanPlaceABodyUnderPhysics) {
    GameObject* obj = Thrown("Shell", "Debris", {0, 0, 0}, {1, 0, 0});
    obj->GetComponent<Body>()->SetUseGravity(false);
    Steps(10);
    obj->transform.SetPosition({10, 0, 10});
    Steps(10);
    // Placing the object keeps its velocity: 10 + 1 * 0.2 = 10.2.
    EXPECT_NEAR(obj->transform.Position().x, 10.2f, 1e-3f);
    EXPECT_NEAR(obj->transform.Position().z, 10, 1e-3f);
}

TEST_F(BodyTest, DisabledBodyLeavesTheColliderFollowingItsTransform) {
    GameObject* obj = Thrown("Shell", "Debris", {0, 0, 0}, {1, 0, 0});
    auto* body = obj->GetComponent<Body>();
    body->SetUseGravity(false);
    body->SetEnabled(false);
    Steps(10);
    EXPECT_EQ(obj->transform.Position(), Vector3(0, 0, 0));
    // The collider still counts as one body in the world although the Body component is off.
    EXPECT_EQ(world.BodyCount(), 1u);
}

TEST_F(BodyTest, CopyOfALiveObjectJoinsTheWorldOnItsOwn) {
    GameObject* shell = Thrown("Shell", "Debris", {0, 0, 0}, {1, 0, 0});
    shell->GetComponent<Body>()->SetUseGravity(false);
    Steps(5);
    GameObject* copy = scene.Instantiate(*shell, {0, 0, 5}, Quaternion::Identity());
    EXPECT_EQ(world.BodyCount(), 2u);
    Steps(10);
    // The copy takes over the velocity and the gravity setting. It has run 10 steps (0.2), the
    // original 15 (0.3).
    EXPECT_NEAR(copy->transform.Position().x, 0.2f, 1e-3f);
    EXPECT_NEAR(shell->transform.Position().x, 0.3f, 1e-3f);
}

}  // namespace
}  // namespace varn::test
