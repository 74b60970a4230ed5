#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
