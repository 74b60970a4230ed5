#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using namespace varn;

namespace {

// A turret on a tank on a train car, each placed, turned and scaled under the one before.
struct Chain {
    Scene scene;
    Transform& car = scene.CreateObject("Car")->transform;
    Transform& tank = scene.CreateObject("Tank", &car)->transform;
    Transform& turret = scene.CreateObject("Turret", &tank)->transform;

    Chain() {
        car.SetLocalPosition({10, 0, -4});
        car.SetLocalRotation(Quaternion::Euler(0, 30, 0));
        tank.SetLocalPosition({1, 0.5f, 2});
        tank.SetLocalRotation(Quaternion::Euler(0, -75, 0));
        tank.SetLocalScale({2, 2, 2});
        turret.SetLocalPosition({0, 1, 0.25f});
        turret.SetLocalRotation(Quaternion::Euler(0, 12, 0));
        turret.SetLocalScale({0.5f, 1, 1.5f});
    }
};

// The world values walked up the chain afresh, sum by sum as a kept value is made.
Vector3 FreshPosition(const Transform& t) {
    return t.Parent() ? t.Parent()->TransformPoint(t.LocalPosition()) : t.LocalPosition();
}
Quaternion FreshRotation(const Transform& t) {
    return t.Parent() ? FreshRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
Vector3 FreshScale(const Transform& t) {
    const Vector3 p = t.Parent() ? FreshScale(*t.Parent()) : Vector3::One();
    const Vector3 s = t.LocalScale();
    return {p.x * s.x, p.y * s.y, p.z * s.z};
}

void ExpectFresh(const Transform& t, const std::string& what) {
    EXPECT_EQ(t.Position(), FreshPosition(t)) << what;
    EXPECT_EQ(t.Rotation(), FreshRotation(t)) << what;
    EXPECT_EQ(t.LossyScale(), FreshScale(t)) << what;
}

}  // namespace

// Whatever changes above a turret that was read, its world values are those of a fresh walk, to
// the bit: traces do not move when values are kept.
TEST(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    const std::vector<std::pair<std::string, std::function<void(Chain&)>>> changes = {
        {"car moved",
         [](Chain& c) {
             c.car.SetLocalPosition({3, 0, 7});
         }},
        {"car turned", [](Chain& c) { c.car.SetLocalRotation(Quaternion::Euler(0, 200, 0)); }},
        {"car scaled",
         [](Chain& c) {
             c.car.SetLocalScale({3, 1, 0.5f});
         }},
        {"tank moved in world",
         [](Chain& c) {
             c.tank.SetPosition({-2, 0, 5});
         }},
        {"tank turned in world", [](Chain& c) { c.tank.SetRotation(Quaternion::Euler(0, 90, 0)); }},
        {"tank rotated",
         [](Chain& c) {
             c.tank.Rotate({0, 45, 0});
         }},
        {"car translated",
         [](Chain& c) {
             c.car.Translate({0.5f, 0, -0.25f});
         }},
        {"tank taken off the car", [](Chain& c) { c.tank.SetParent(nullptr); }},
        {"tank taken off, world dropped", [](Chain& c) { c.tank.SetParent(nullptr, false); }},
        {"turret put on the car", [](Chain& c) { c.turret.SetParent(&c.car, false); }},
    };
    for (const auto& [what, change] : changes) {
        Chain c;
        ExpectFresh(c.turret, what + ", before");
        const uint32_t before = c.turret.Changes();
        change(c);
        EXPECT_NE(c.turret.Changes(), before) << what;
        ExpectFresh(c.turret, what);
        ExpectFresh(c.tank, what);
    }
}

// A read part of the way up leaves the turret's values stale; a second change above still reaches
// them.
TEST(TransformTest, AChangeAfterAReadHalfwayUpStillReachesTheEnd) {
    Chain c;
    ExpectFresh(c.turret, "at first");
    c.car.SetLocalPosition({1, 0, 1});
    c.tank.Position();
    c.car.SetLocalPosition({5, 0, 9});
    ExpectFresh(c.turret, "after two moves");
    EXPECT_EQ(c.turret.Position(), FreshPosition(c.turret));
}

// Writing the value a transform already has is no change; a different bit pattern is one.
TEST(TransformTest, OnlyANewValueCountsAsAChange) {
    Chain c;
    c.turret.Position();
    const uint32_t before = c.turret.Changes();
    c.tank.SetLocalPosition(c.tank.LocalPosition());
    c.tank.SetLocalRotation(c.tank.LocalRotation());
    c.tank.SetLocalScale(c.tank.LocalScale());
    EXPECT_EQ(c.turret.Changes(), before);

    c.car.SetLocalPosition({0, 0, 0});
    c.turret.Position();
    const uint32_t zeroed = c.turret.Changes();
    c.car.SetLocalPosition({-0.0f, 0, 0});
    EXPECT_NE(c.turret.Changes(), zeroed);
    EXPECT_TRUE(std::signbit(c.car.LocalPosition().x));
}

// The same world position set again gives the local one a fresh sum gives, whatever moved above in
// between.
TEST(TransformTest, AWorldPositionSetAgainFollowsWhatMovedAbove) {
    const Vector3 spot{4, 1, -3};
    const std::vector<std::pair<std::string, std::function<void(Chain&)>>> changes = {
        {"nothing", [](Chain&) {}},
        {"tank moved",
         [](Chain& c) {
             c.tank.SetLocalPosition({0, 0, 9});
         }},
        {"car turned", [](Chain& c) { c.car.SetLocalRotation(Quaternion::Euler(0, 120, 0)); }},
        {"car scaled",
         [](Chain& c) {
             c.car.SetLocalScale({2, 1, 2});
         }},
        {"turret put on the car", [](Chain& c) { c.turret.SetParent(&c.car, false); }},
        {"turret taken off", [](Chain& c) { c.turret.SetParent(nullptr, false); }},
    };
    for (const auto& [what, change] : changes) {
        Chain c;
        c.turret.SetPosition(spot);
        change(c);
        c.turret.SetPosition(spot);
        const Transform* above = c.turret.Parent();
        EXPECT_EQ(c.turret.LocalPosition(), above ? above->InverseTransformPoint(spot) : spot) << what;
    }
}

namespace {
bool SameBits(Vector3 a, Vector3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(Quaternion a, Quaternion b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

// A stage container never moved hands points through as the full sums do, to the bit, zeros'
// signs included; so does one moved and put back, and one at -0 is no longer untouched.
TEST(TransformTest, AnUntouchedContainerGivesThePointsTheFullSumsGive) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Vector3> points = {
        {1.5f, 0.01f, -7},   {0, 0, 0},   {-0.0f, -0.0f, -0.0f}, {-0.0f, 2, 0},         {3, -0.0f, -4},
        {1e-30f, -1e30f, 5}, {inf, 1, 1}, {1, -inf, 0},          {std::nanf(""), 1, 2},
    };
    const std::vector<std::pair<std::string, std::function<void(Transform&)>>> containers = {
        {"new", [](Transform&) {}},
        {"moved and put back",
         [](Transform& t) {
             t.SetLocalPosition({1, 2, 3});
             t.SetLocalPosition(Vector3::Zero());
         }},
        {"at -0",
         [](Transform& t) {
             t.SetLocalPosition({-0.0f, 0, 0});
         }},
        {"turned", [](Transform& t) { t.SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
    };
    for (const auto& [what, setUp] : containers) {
        Scene scene;
        Transform& stage = scene.CreateObject("Stage")->transform;
        setUp(stage);
        const Vector3 pos = stage.LocalPosition();
        const Quaternion rot = stage.LocalRotation();
        for (const Vector3 p : points) {
            const Vector3 out = rot * Vector3{p.x * 1.0f, p.y * 1.0f, p.z * 1.0f} + pos;
            const Vector3 back = rot.Inverse() * (p - pos);
            const Vector3 in{back.x / 1.0f, back.y / 1.0f, back.z / 1.0f};
            EXPECT_TRUE(SameBits(stage.TransformPoint(p), out))
                << what << " " << p.x << "," << p.y << "," << p.z;
            EXPECT_TRUE(SameBits(stage.InverseTransformPoint(p), in))
                << what << " " << p.x << "," << p.y << "," << p.z;
        }
    }
}

// The same world rotation set again gives the local one a fresh sum gives, whatever turned above in
// between.
TEST(TransformTest, AWorldRotationSetAgainFollowsWhatTurnedAbove) {
    const Quaternion facing = Quaternion::Euler(0, 57, 0);
    const std::vector<std::pair<std::string, std::function<void(Chain&)>>> changes = {
        {"nothing", [](Chain&) {}},
        {"tank moved",
         [](Chain& c) {
             c.tank.SetLocalPosition({0, 0, 9});
         }},
        {"tank turned", [](Chain& c) { c.tank.SetLocalRotation(Quaternion::Euler(0, 10, 0)); }},
        {"car turned", [](Chain& c) { c.car.SetLocalRotation(Quaternion::Euler(0, 120, 0)); }},
        {"turret put on the car", [](Chain& c) { c.turret.SetParent(&c.car, false); }},
        {"turret taken off", [](Chain& c) { c.turret.SetParent(nullptr, false); }},
    };
    for (const auto& [what, change] : changes) {
        Chain c;
        c.turret.SetRotation(facing);
        change(c);
        c.turret.SetRotation(facing);
        const Transform* above = c.turret.Parent();
        EXPECT_TRUE(SameBits(c.turret.LocalRotation(), above ? above->Rotation().Inverse() * facing : facing))
            << what;
    }
}
