/*
 * Checks the flat shape that a collider leaves on the ground plane once its turn, tilt, scale and
 * parent are applied. Tests pose an object and pass a list of points to ExpectProbes, which runs a
 * step and asks the world about each point with a tiny circle. Points lie just inside and just
 * outside the expected edges, so a wrong size or axis flips at least one answer. The later tests
 * change a shape again after it has been stepped, to show that the stored outline follows.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace varn::test {
namespace {

using ProjectionTest = PhysicsFixture;

struct Probe {
    Vector3 at;
    bool inside;
};

class ProjectionProbe : public PhysicsFixture {
protected:
    void ExpectProbes(const std::vector<Probe>& probes, const char* what) {
        // Shape and transform changes count from the next step, so one is run before asking. The
        // circle has radius 0.01, so keep probes further than that from an edge.
        Steps(1);
        for (const Probe& p : probes) {
            EXPECT_EQ(!world.OverlapCircle(p.at, 0.01f).empty(), p.inside)
                << what << " at " << p.at.x << ", " << p.at.z;
        }
    }
};

TEST_F(ProjectionProbe, BoxTurnedByItsYaw) {
    GameObject* obj = Box("Crate", "Cover", {0, 0, 0}, {4, 1, 1});
    obj->transform.SetEulerAngles({0, 90, 0});
    // The turn lays the 4-unit side along z, reaching 2 each way: 1.8 is inside and 2.2 outside.
    // Across, half a unit remains, so 1.8 on x is outside.
    ExpectProbes({{{0, 0, 1.8f}, true}, {{0, 0, -1.8f}, true}, {{1.8f, 0, 0}, false}, {{0, 0, 2.2f}, false}},
                 "a 4-long box turned 90 degrees");
}

TEST_F(ProjectionProbe, SpriteLaidFlatLiesOnTheGround) {
    // A sprite lies in its local x-y plane; turned 90 degrees about x, its y runs along the ground's z.
    GameObject* obj = Box("Tile", "Cover", {0, 0, 0}, {1, 3, 0});
    obj->transform.SetEulerAngles({90, 0, 0});
    // The length of 3 reaches 1.5 along z, so 1.4 is in and 1.6 out; the width of 1 reaches 0.5
    // along x.
    ExpectProbes({{{0, 0, 1.4f}, true},
                  {{0, 0, -1.4f}, true},
                  {{0.4f, 0, 0}, true},
                  {{0.6f, 0, 0}, false},
                  {{0, 0, 1.6f}, false}},
                 "a 1 by 3 sprite laid flat");
}

TEST_F(ProjectionProbe, SpriteLaidFlatAndTurned) {
    GameObject* obj = Box("Tile", "Cover", {0, 0, 0}, {1, 3, 0});
    // The tilt lays the length along z and the yaw then carries it to x, where 1.4 is within the
    // half length of 1.5.
    obj->transform.SetEulerAngles({90, 90, 0});
    ExpectProbes({{{1.4f, 0, 0}, true}, {{-1.4f, 0, 0}, true}, {{0, 0, 0.6f}, false}},
                 "laid flat, then turned");
}

TEST_F(ProjectionProbe, UprightSpriteIsAThinStrip) {
    GameObject* obj = Box("Post", "Cover", {0, 0, 0}, {2, 3, 0});
    (void)obj;
    // Height adds nothing to the ground shape, and with zero depth the strip must be thinner than
    // 0.1 to each side.
    ExpectProbes({{{0.9f, 0, 0}, true}, {{0, 0, 0.1f}, false}}, "an upright sprite");
}

TEST_F(ProjectionProbe, CentreTurnsAndScalesWithTheObject) {
    GameObject* obj = Box("Crate", "Cover", {5, 0, 5}, {1, 1, 1});
    obj->GetComponent<BoxCollider>()->SetCenter({0, 0, 1});
    obj->transform.SetEulerAngles({0, 90, 0});
    // The z scale doubles both the centre offset and the depth: the centre lands at x 5 + 2 = 7
    // and the box covers 6 to 8, so 7.9 is in and 5.9 out.
    obj->transform.SetLocalScale({1, 1, 2});
    // Local forward is world +x: the centre sits 2 units along x, and the box is 2 long there.
    ExpectProbes({{{7, 0, 5}, true}, {{7.9f, 0, 5}, true}, {{5, 0, 7}, false}, {{5.9f, 0, 5}, false}},
                 "an offset, scaled, turned box");
}

TEST_F(ProjectionProbe, ChildTakesItsParentsPlaceAndTurn) {
    GameObject* parent = scene.CreateObject("Parent");
    parent->transform.SetPosition({10, 0, 0});
    parent->transform.SetEulerAngles({0, 90, 0});
    GameObject* child = scene.CreateObject("Child", &parent->transform);
    // Under the parent's 90 degree yaw, local z 2 becomes world x 10 + 2 = 12. The second probe is
    // where the child would be if the turn were lost.
    child->transform.SetLocalPosition({0, 0, 2});
    child->SetLayer(layers.IndexOf("Cover"));
    child->AddComponent<BoxCollider>()->SetSize({0.5f, 1, 0.5f});
    ExpectProbes({{{12, 0, 0}, true}, {{10, 0, 2}, false}}, "a child");
}

TEST_F(ProjectionProbe, CapsuleStandingIsADiscLyingIsAStadium) {
    GameObject* standing = Make("Standing", "Enemy", {0, 0, 0});
    standing->AddComponent<CapsuleCollider>()->SetRadius(0.5f);
    GameObject* lying = Make("Lying", "Enemy", {5, 0, 0});
    auto* capsule = lying->AddComponent<CapsuleCollider>();
    capsule->SetDirection(CapsuleCollider::Direction::Z);
    // Height counts the rounded ends, so the shape reaches 2 each way from the centre. With an end
    // radius of 0.5 the arc's centre is at z 1.5, and the corner probe is about 0.6 from it, hence
    // outside.
    capsule->SetHeight(4);
    ExpectProbes({{{0, 0, 0.45f}, true},
                  {{0, 0, 0.6f}, false},
                  {{5, 0, 1.9f}, true},
                  {{5, 0, -1.9f}, true},
                  {{5.45f, 0, 0}, true},
                  {{5.45f, 0, 1.9f}, false},  // rounded ends
                  {{5, 0, 2.1f}, false}},
                 "capsules");
}

TEST_F(ProjectionProbe, SphereTakesTheLargestScale) {
    GameObject* ball = Sphere("Ball", "Cover", {0, 0, 0}, 0.5f);
    // The largest factor, 3 on y, applies in all directions: radius 0.5 becomes 1.5, even along x,
    // whose own scale is 1.
    ball->transform.SetLocalScale({1, 3, 2});
    ExpectProbes({{{1.45f, 0, 0}, true}, {{0, 0, 1.55f}, false}}, "a scaled sphere");
}

TEST_F(ProjectionProbe, ShapeChangesCountFromTheNextStep) {
    GameObject* obj = Box("Crate", "Cover", {0, 0, 0}, {1, 1, 1});
    ExpectProbes({{{1.5f, 0, 0}, false}}, "before");
    // The half width goes from 0.5 to 2, so the same point at 1.5 changes from outside to inside.
    obj->GetComponent<BoxCollider>()->SetSize({4, 1, 1});
    ExpectProbes({{{1.5f, 0, 0}, true}}, "after");
}

TEST_F(ProjectionProbe, SlowTiltIsFollowedStepByStep) {
    // A 3-long sprite lying flat stands up in steps too small to count one by one.
    GameObject* obj = Box("Flap", "Cover", {0, 0, 0}, {1, 3, 0});
    obj->transform.SetEulerAngles({90, 0, 0});
    Steps(1);
    for (int i = 1; i <= 18000; ++i) {
        // Steps of 0.005 degrees add up to 90 over 18000 rounds. The angle is worked out from i,
        // not summed, so rounding doesn't build up; a world that dropped each change as too small
        // would still hold the flat shape at the end.
        obj->transform.SetEulerAngles({90 - 0.005f * static_cast<float>(i), 0, 0});
        Steps(1);
    }
    ExpectProbes({{{0, 0, 1.4f}, false}, {{0.4f, 0, 0}, true}}, "a sprite stood up slowly");
}

TEST_F(ProjectionProbe, TurnsAndTiltsInAnyOrderAreFollowed) {
    // A 3-long flap standing up is a thin strip; laid flat, its length lies along the ground. Yaw-only
    // turns between tilts keep the strip where the turn puts it.
    GameObject* obj = Box("Flap", "Cover", {0, 0, 0}, {1, 3, 0});
    struct Pose {
        Vector3 euler;
        std::vector<Probe> probes;
    };
    // The same object runs through the poses in order, so each starts from the outline the last
    // one left; reordering them changes what is tested. Yaw turns local x towards negative z: at
    // 30 degrees a point 0.4 along the strip lies at (0.35, -0.2), and at 45 degrees at (0.28,
    // -0.28).
    const std::vector<Pose> poses = {
        {{0, 0, 0}, {{{0.4f, 0, 0}, true}, {{0, 0, 1.4f}, false}}},
        {{0, 30, 0}, {{{0.35f, 0, -0.2f}, true}, {{0, 0, 1.4f}, false}}},
        {{0, 90, 0}, {{{0, 0, 0.4f}, true}, {{0.4f, 0, 0}, false}}},
        {{90, 90, 0}, {{{1.4f, 0, 0}, true}, {{0, 0, 0.4f}, true}}},
        {{90, 0, 0}, {{{0, 0, 1.4f}, true}, {{1.4f, 0, 0}, false}}},
        {{0, 45, 0}, {{{0.28f, 0, -0.28f}, true}, {{0, 0, 1.4f}, false}}},
        {{0, 0, 0}, {{{0.4f, 0, 0}, true}, {{0, 0, 1.4f}, false}}},
    };
    for (const Pose& pose : poses) {
        obj->transform.SetEulerAngles(pose.euler);
        ExpectProbes(pose.probes, "the flap");
    }
}

}  // namespace
}  // namespace varn::test
