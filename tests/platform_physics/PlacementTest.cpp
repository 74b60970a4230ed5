/*
 * Tests what counts as a meeting when objects are placed rather than pushed: teleports, moves by
 * code, and objects told to ignore another. Each test builds objects through the fixture, changes
 * positions, runs steps and reads the trigger logs. Triggers are placed so that the swept path and
 * the end position give different answers, which shows which of the two was used. The last test
 * checks solid blocking instead, through the controller's own Move.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

namespace varn::test {
namespace {

class PlacementTest : public PhysicsFixture {
protected:
    // A shot as the game fires one: a kinematic trigger that code moves.
    GameObject* Shot(const std::string& layer, Vector3 at, float radius) {
        GameObject* shot = Sphere("Shot", layer, at, radius, true);
        shot->AddComponent<Body>()->SetKinematic(true);
        return shot;
    }
    // Takes a copy and sorts it, so tests that expect two names from one step don't depend on the
    // order of the events.
    static std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }
};

// ---- teleports

TEST_F(PlacementTest, ATeleportMeetsNoTriggerOnTheWay) {
    GameObject* pickup = Sphere("Pickup", "PlayerZone", {0, 0, 10}, 0.5f, true);
    GameObject* player = Walker("Player", {0, 0, 20});
    // Lets the world take in the starting places first, so that the jump from z 20 to 0 has an
    // earlier position to be swept from if the teleport failed to cut it.
    Steps(2);
    world.Teleport(*player, {0, 0, 0});
    Steps(2);
    EXPECT_EQ(player->transform.Position(), Vector3(0, 0, 0));
    EXPECT_EQ(Heard(pickup), 0);
    EXPECT_EQ(Heard(player), 0);
}

TEST_F(PlacementTest, AMoveByCodeStillMeetsWhatItPasses) {
    GameObject* pickup = Sphere("Pickup", "PlayerZone", {0, 0, 10}, 0.5f, true);
    GameObject* player = Walker("Player", {0, 0, 20});
    Steps(2);
    // Same path as a teleport would jump, but set through the transform: the step sweeps from 20
    // to 0 and meets the pickup at 10, though the player ends far from it.
    player->transform.SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(Log(pickup), std::vector<std::string>{"Player"});
}

TEST_F(PlacementTest, ATeleportMeetsWhereItLandsAndTheWayWalkedAfterIt) {
    // Eight units wide, so it spans the straight line from (0, 20) to (3, 0), which crosses z 10
    // at x 1.5. Any sweep of the teleport would enter it.
    GameObject* passed = Box("Passed", "PlayerZone", {0, 0, 10}, {8, 1, 0.5f}, true);
    GameObject* landing = Sphere("Landing", "PlayerZone", {3, 0, 0}, 0.5f, true);
    GameObject* ahead = Sphere("Ahead", "PlayerZone", {0, 0, 2}, 0.3f, true);
    GameObject* player = Walker("Player", {0, 0, 20}, 0.4f);
    // The hat has a collider and a log of its own, so it is reported apart from the player. As a
    // child it must be carried along by the teleport without a sweep as well.
    GameObject* hat = Sphere("Hat", "Player", {0, 0, 20}, 0.2f);
    hat->transform.SetParent(&player->transform);
    Steps(2);
    world.Teleport(*player, {3, 0, 0});
    Steps(1);
    EXPECT_EQ(Sorted(Log(landing)), (std::vector<std::string>{"Hat", "Player"}));
    // Put at the start, then walked 4 units within the same step: only the walk is swept.
    world.Teleport(*player, {0, 0, 0});
    // Ahead spans z 1.7 to 2.3. The player, 0.4 in radius, is clear of it both at 0 and at 4, so
    // only a sweep of the walk can report the meeting.
    player->transform.Translate({0, 0, 4});
    Steps(1);
    EXPECT_EQ(Sorted(Log(ahead)), (std::vector<std::string>{"Hat", "Player"}));
    EXPECT_EQ(Heard(passed), 0);
}

TEST_F(PlacementTest, AControllerTeleportsWhileDisabledToo) {
    GameObject* pickup = Sphere("Pickup", "PlayerZone", {0, 0, 10}, 0.5f, true);
    GameObject* player = Walker("Player", {0, 0, 20});
    auto* controller = player->GetComponent<CharacterController>();
    Steps(1);
    controller->Teleport({0, 0, 0});
    Steps(1);
    EXPECT_EQ(player->transform.Position(), Vector3(0, 0, 0));
    EXPECT_EQ(Heard(pickup), 0);
    // The jump from 0 to 30 passes the pickup at 10 while the controller is off. Enabling it again
    // must neither sweep that distance nor bring back the old position.
    controller->SetEnabled(false);
    controller->Teleport({0, 0, 30});
    controller->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(player->transform.Position(), Vector3(0, 0, 30));
    EXPECT_EQ(Heard(pickup), 0);
}

// ---- shots and the body that fires them

TEST_F(PlacementTest, AShotPassesThroughTheBodyThatFiredIt) {
    GameObject* post = Box("Post", "Cover", {0, 0, 0}, {2, 1, 2});
    GameObject* barrel = Box("Barrel", "Cover", {0, 0, 0.8f}, {0.4f, 1, 0.4f});
    barrel->transform.SetParent(&post->transform);
    GameObject* wall = Box("Wall", "Cover", {0, 0, 4}, {4, 1, 0.2f});
    // Spawned at the muzzle, half inside the post's box.
    GameObject* shot = Shot("EnemyShot", {0, 0, 1.15f}, 0.225f);
    // The post and its child barrel are both ignored through this one call. The shot spans z 0.925
    // to 1.375, so it starts inside the post, which ends at 1, and the barrel, which spans 0.6 to
    // 1.
    world.IgnoreCollisions(*shot, post);
    Steps(2);
    EXPECT_EQ(Heard(shot), 0);
    EXPECT_EQ(Heard(post), 0);
    EXPECT_EQ(Heard(barrel), 0);
    // The wall's near face is at 3.9 and the shot's front at 1.375, so 13 moves of 0.2 bring it
    // there. The limit of 20 keeps a shot that never meets anything from looping forever.
    for (int i = 0; i < 20 && Heard(shot) == 0; ++i) {
        shot->transform.Translate({0, 0, 0.2f});
        Steps(1);
    }
    EXPECT_EQ(Log(shot), std::vector<std::string>{"Wall"});
    EXPECT_EQ(Log(wall), std::vector<std::string>{"Shot"});
}

TEST_F(PlacementTest, AShotWithoutItsShooterMeetsTheBodyItStartsIn) {
    Box("Post", "Cover", {0, 0, 0}, {2, 1, 2});
    GameObject* shot = Shot("EnemyShot", {0, 0, 1.15f}, 0.225f);
    Steps(1);
    EXPECT_EQ(Log(shot), std::vector<std::string>{"Post"});
}

TEST_F(PlacementTest, TheShotMeetsItsShooterOnceToldToOrOnceBackFromThePool) {
    GameObject* post = Box("Post", "Cover", {0, 0, 0}, {2, 1, 2});
    GameObject* shot = Shot("EnemyShot", {0, 0, 1.15f}, 0.225f);
    world.IgnoreCollisions(*shot, post);
    Steps(2);
    EXPECT_EQ(Heard(shot), 0);
    // Passing null lifts the ignoring. The shot has not moved, yet the overlap it already had is
    // now reported as an entry.
    world.IgnoreCollisions(*shot, nullptr);
    Steps(1);
    EXPECT_EQ(Log(shot), std::vector<std::string>{"Post"});

    world.IgnoreCollisions(*shot, post);
    // Leaving the world drops the ignoring set just above, so on return the overlap with the post
    // counts as a new entry and the log holds two.
    shot->SetActive(false);
    Steps(1);
    shot->SetActive(true);
    Steps(1);
    EXPECT_EQ(Log(shot), (std::vector<std::string>{"Post", "Post"})) << "left the world, it forgot";
}

TEST_F(PlacementTest, AFastShotSweepsPastItsShooter) {
    GameObject* post = Box("Post", "Cover", {0, 0, 3}, {2, 1, 0.2f});
    GameObject* enemy = Make("Enemy", "Enemy", {0, 0, 6});
    enemy->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    GameObject* shot = Shot("PlayerShot", {0, 0, 0}, 0.1f);
    world.IgnoreCollisions(*shot, post);
    Steps(1);
    // The first move goes from 0 to 4 across the post at 2.9 to 3.1, the second from 4 to 8 across
    // the enemy at 6. Neither ends in an overlap, so the sweep itself must skip the one and find
    // the other.
    shot->transform.Translate({0, 0, 4});  // over the post's wall in one step
    Steps(1);
    shot->transform.Translate({0, 0, 4});
    Steps(1);
    EXPECT_EQ(Log(shot), std::vector<std::string>{"Enemy"});
    EXPECT_EQ(Heard(post), 0);
}

TEST_F(PlacementTest, AWalkerPassesThroughWhatHeIgnores) {
    GameObject* gate = Box("Gate", "Cover", {0, 0, 2}, {4, 1, 0.4f});
    GameObject* player = Walker("Player", {0, 0, 0}, 0.4f);
    auto* controller = player->GetComponent<CharacterController>();
    // Move acts at once, so the position is read without a step. The second move adds at most 3,
    // so ending past 4 means the gate no longer held him.
    controller->Move({0, 0, 3});
    EXPECT_LT(player->transform.Position().z, 2);
    world.IgnoreCollisions(*player, gate);
    controller->Move({0, 0, 3});
    EXPECT_GT(player->transform.Position().z, 4);
}

}  // namespace
}  // namespace varn::test
