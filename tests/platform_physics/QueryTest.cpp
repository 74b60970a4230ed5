/*
 * Tests the world's two questions, the nearest hit along a ray and all colliders touching a
 * circle, with their layer masks, trigger flags and distance limits. Objects are placed at known
 * distances, a step makes their sizes count, and the answers are compared by object name. The two
 * calls differ in their defaults: a ray passes through triggers unless asked, while a circle
 * includes them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

namespace varn::test {
namespace {

using QueryTest = PhysicsFixture;

// Sorted so that comparisons don't rest on the order in which the world returns colliders.
std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (const Collider* c : found) out.push_back(c->GetGameObject()->name);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(QueryTest, RaycastFindsTheNearestSolidInTheMask) {
    Box("Near", "Cover", {0, 0, 3}, {2, 1, 1});
    Box("Far", "Cover", {0, 0, 6}, {2, 1, 1});
    Sphere("Zone", "PlayerZone", {0, 0, 1}, 0.5f, true);
    GameObject* enemy = Make("Enemy", "Enemy", {0, 0, 2});
    enemy->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    Steps(1);  // sizes and trigger flags set after adding count from the next step

    RaycastHit hit;
    // The ray runs at height 1, above the boxes' tops at 0.5, and still hits, since height plays
    // no part; the hit point keeps the ray's height. Near's front face is at 3 - 0.5 = 2.5, and
    // the mask lets the ray pass the enemy in front of it.
    ASSERT_TRUE(world.Raycast({0, 1, 0}, {0, 0, 1}, 20, hit, layers.MaskOf({"Cover"})));
    EXPECT_EQ(hit.collider->GetGameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, hit.distance, 1e-4f);
    EXPECT_EQ(hit.point.y, 1);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);

    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider->GetGameObject()->name, "Enemy");
    // With triggers included, the zone at z 1 comes before the enemy at 2.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit, Layers::kAll, true));
    EXPECT_EQ(hit.collider->GetGameObject()->name, "Zone");
    // Near's face at 2.5 is beyond the length of 2.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 2, hit, layers.MaskOf({"Cover"})));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}, 20, hit));
    // A ray straight up has no direction along the ground and finds nothing.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 1, 0}, 20, hit));
}

TEST_F(QueryTest, OverlapCircleByLayerMask) {
    Box("Wall", "Cover", {2, 0, 0}, {1, 1, 1});
    Sphere("Zone", "PlayerZone", {-2, 0, 0}, 0.5f, true);
    GameObject* enemy = Make("Enemy", "Enemy", {0, 0, 2});
    enemy->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    Box("Far", "Cover", {10, 0, 0}, {1, 1, 1});
    Steps(1);

    // Touching is enough, centres need not be inside: the wall begins at 1.5 and the enemy at 1.7.
    // Shrinking the radius to 1.2, as below, reaches none of them.
    EXPECT_EQ(Names(world.OverlapCircle({0, 0, 0}, 2)), (std::vector<std::string>{"Enemy", "Wall", "Zone"}));
    EXPECT_EQ(Names(world.OverlapCircle({0, 0, 0}, 2, layers.MaskOf({"Cover", "Enemy"}))),
              (std::vector<std::string>{"Enemy", "Wall"}));
    EXPECT_EQ(Names(world.OverlapCircle({0, 0, 0}, 2, Layers::kAll, false)),
              (std::vector<std::string>{"Enemy", "Wall"}));
    EXPECT_TRUE(world.OverlapCircle({0, 0, 0}, 1.2f).empty());
}

TEST_F(QueryTest, DisabledCollidersAreNotFound) {
    GameObject* wall = Box("Wall", "Cover", {0, 0, 0}, {1, 1, 1});
    // No step is run before the queries, so disabling must hold at once.
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_TRUE(world.OverlapCircle({0, 0, 0}, 1).empty());
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast({0, 0, -5}, {0, 0, 1}, 10, hit));
}

}  // namespace
}  // namespace varn::test
