/*
 * Moves a disc-shaped character through walls, posts, triggers and other characters and checks
 * where it ends. Move acts at once and may be called several times between steps, while the
 * Steps(1) before it lets the world take in newly made objects. Clear is the shared check that the
 * disc has not sunk into a solid. Trigger contacts are read from the fixture's log after further
 * steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace varn::test {
namespace {

class CharacterControllerTest : public PhysicsFixture {
protected:
    // No solid the player meets overlaps its disc by more than a hair.
    bool Clear(const GameObject* player, float radius) const {
        // Asks for the layers that the Player layer meets, so solids the player may pass through
        // do not count as overlaps.
        const uint32_t solids = layers.Mask(layers.IndexOf("Player"));
        // The disc is shrunk by 0.002 so that merely touching a wall does not count. The player's
        // own collider is found too and has to be skipped.
        for (Collider* c : world.OverlapCircle(player->transform.Position(), radius - 2e-3f, solids, false)) {
            if (c->GetGameObject() != player) return false;
        }
        return true;
    }
};

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    Box("Wall", "Cover", {0, 0, 2}, {20, 1, 1});  // its near face at z = 1.5
    GameObject* player = Walker("Player", {0, 0, 0});
    auto* controller = player->GetComponent<CharacterController>();
    Steps(1);
    // The ten moves ask for 2 in x and 3 in z. The wall takes the z part, but x must still arrive
    // in full.
    for (int i = 0; i < 10; ++i) controller->Move({0.2f, 0, 0.3f});
    const Vector3 p = player->transform.Position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_LE(p.z, 1.0f);
    // The face at 1.5 less the radius 0.5 gives 1.0; the disc may stop short of that by less than
    // 0.02.
    EXPECT_GT(p.z, 1.0f - 0.02f);
    EXPECT_TRUE(Clear(player, 0.5f));
}

// One walk: the whole delta is split into equal pieces, each a Move of its own.
struct MoveCase {
    const char* what;
    Vector3 start;
    Vector3 delta;
    int pieces;
};

class ControllerNeverEndsInsideTest : public CharacterControllerTest,
                                      public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ControllerNeverEndsInsideTest, EndsClearOfEverySolid) {
    Box("Wall", "Cover", {0, 0, 2}, {20, 1, 1});
    Box("Side", "Cover", {3, 0, 0}, {1, 1, 6});
    Box("Thin", "Cover", {-3, 0, 0}, {0.05f, 1, 6});
    GameObject* rock = Box("Rock", "Cover", {-1, 0, -2}, {1, 1, 1});
    // Turned by 45 degrees, the rock meets the disc with a corner and slanted faces instead of a
    // flat side.
    rock->transform.SetEulerAngles({0, 45, 0});
    Sphere("Post", "Cover", {1, 0, -2}, 0.3f);
    const MoveCase& c = GetParam();
    GameObject* player = Walker("Player", c.start);
    Steps(1);
    for (int i = 0; i < c.pieces; ++i) {
        // For example, {5, 0, 5} in 20 pieces is 0.25 in x and z per call. Checking after each
        // piece catches an overlap that a later move would have undone.
        player->GetComponent<CharacterController>()->Move(c.delta * (1.0f / static_cast<float>(c.pieces)));
        EXPECT_TRUE(Clear(player, 0.5f)) << c.what << " after piece " << i;
    }
}

// The same routes are tried in one long move and in small ones, since a long move can jump past a
// solid that small ones would run into.
INSTANTIATE_TEST_SUITE_P(Moves, ControllerNeverEndsInsideTest,
                         ::testing::Values(MoveCase{"into the wall in one go", {0, 0, 0}, {0, 0, 10}, 1},
                                           MoveCase{"into the corner", {1, 0, 0}, {5, 0, 5}, 20},
                                           MoveCase{"into the corner in one go", {1, 0, 0}, {5, 0, 5}, 1},
                                           MoveCase{
                                               "through a thin wall in one go", {-2, 0, 0}, {-4, 0, 0}, 1},
                                           MoveCase{"along the thin wall", {-2.4f, 0, -2}, {-1, 0, 4}, 8},
                                           MoveCase{"onto a turned rock", {-1, 0, -4}, {0, 0, 4}, 10},
                                           MoveCase{"onto a post", {1, 0, -4}, {0.1f, 0, 4}, 10},
                                           MoveCase{"far and fast", {0, 0, 0}, {40, 0, 40}, 3}));

TEST_F(CharacterControllerTest, ThinWallHoldsAgainstOneLongMove) {
    Box("Thin", "Cover", {0, 0, 2}, {6, 1, 0.05f});
    GameObject* player = Walker("Player", {0, 0, 0});
    Steps(1);
    player->GetComponent<CharacterController>()->Move({0, 0, 10});
    // The wall is 0.05 thick and the move 10 long, so testing the end point alone would miss it.
    // The centre must stay a radius short of the wall.
    EXPECT_LT(player->transform.Position().z, 2.0f - 0.5f);
}

TEST_F(CharacterControllerTest, HeightMovesFreely) {
    GameObject* player = Walker("Player", {0, 0, 0});
    player->GetComponent<CharacterController>()->Move({0, 1.5f, 0});
    EXPECT_EQ(player->transform.Position(), Vector3(0, 1.5f, 0));
}

TEST_F(CharacterControllerTest, PassesTriggersAndLayersItDoesNotMeet) {
    // A trigger at z = 1 and an enemy at z = 2 both lie on the path, yet the full 4 must be
    // covered.
    Sphere("Pickup", "PlayerZone", {0, 0, 1}, 0.5f, true);
    GameObject* enemy = Make("Enemy", "Enemy", {0, 0, 2});
    enemy->AddComponent<CapsuleCollider>()->SetRadius(0.5f);
    GameObject* player = Walker("Player", {0, 0, 0});
    Steps(1);
    player->GetComponent<CharacterController>()->Move({0, 0, 4});
    EXPECT_NEAR(player->transform.Position().z, 4, 1e-4f);
}

TEST_F(CharacterControllerTest, DisabledControllerNeitherMovesNorCollides) {
    GameObject* player = Walker("Player", {0, 0, 0});
    auto* controller = player->GetComponent<CharacterController>();
    controller->SetEnabled(false);
    controller->Move({0, 0, 3});
    EXPECT_EQ(player->transform.Position(), Vector3(0, 0, 0));

    GameObject* zone = Sphere("Zone", "PlayerZone", {0, 0, 0}, 1, true);
    GameObject* other = Walker("Other", {5, 0, 0});
    Steps(1);
    other->GetComponent<CharacterController>()->Move({-5, 0, 0});  // walks right over the disabled one
    Steps(3);
    // The disabled player has stood in the zone from the start, but the zone hears of the other
    // walker alone.
    EXPECT_EQ(Log(zone), std::vector<std::string>{"Other"});
    EXPECT_NEAR(other->transform.Position().x, 0, 1e-4f);

    controller->SetEnabled(true);
    Steps(1);
    // Enabled again where it stands, the player becomes the zone's second contact without moving.
    EXPECT_EQ(Heard(zone), 2);
}

TEST_F(CharacterControllerTest, BarrierSwitchedOnOverThePlayerPushesHimOut) {
    GameObject* player = Walker("Player", {0, 0, 0.2f});
    GameObject* gate = Box("Barrier", "Cover", {0, 0, 0}, {4, 1, 1});
    Steps(1);
    // A move of zero length is enough: by the time it returns the overlap must be gone.
    player->GetComponent<CharacterController>()->Move({0, 0, 0});
    EXPECT_TRUE(Clear(player, 0.5f));
    // The barrier reaches z = 0.5, so a disc of radius 0.5 is clear from z = 1.0 on; starting at
    // 0.2, it is pushed 0.8 along +z.
    EXPECT_GE(player->transform.Position().z, 1.0f - 1e-3f);
    (void)gate;
}

TEST_F(CharacterControllerTest, ChildCollidersOfThePlayerDoNotBlockHim) {
    GameObject* player = Walker("Player", {0, 0, 0});
    GameObject* shield = scene.CreateObject("Shield", &player->transform);
    shield->SetLayer(layers.IndexOf("Cover"));
    // The shield surrounds the player on the layer the walls use, so it would hold him in place if
    // his own children counted.
    shield->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
    Steps(1);
    player->GetComponent<CharacterController>()->Move({0, 0, 1});
    EXPECT_NEAR(player->transform.Position().z, 1, 1e-4f);
}

TEST_F(CharacterControllerTest, ScaledAndOffsetDisc) {
    Box("Wall", "Cover", {0, 0, 3}, {20, 1, 1});  // near face at z = 2.5
    GameObject* player = Walker("Player", {0, 0, 0});
    // Scale applies to the radius as well as to the centre offset: 0.5 becomes 1.
    player->transform.SetLocalScale({2, 2, 2});
    auto* controller = player->GetComponent<CharacterController>();
    controller->SetCenter({0, 0, 0.25f});  // 0.5 ahead once scaled
    Steps(1);
    controller->Move({0, 0, 5});
    // The disc (radius 1, centre 0.5 ahead of the object) stops at the wall, less Box2D's skin.
    EXPECT_NEAR(player->transform.Position().z, 2.5f - 1.0f - 0.5f, 0.02f);
}

}  // namespace
}  // namespace varn::test
