// Between the game's 3D transforms and Box2D's plane, which is world (x, z). Internal to
// platform/physics.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace varn {

inline b2Vec2 Ground(Vector3 v) {
    return {v.x, v.z};
}
inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

// The world rotation as a turn about the vertical axis (yaw, degrees) after the rest of it.
inline float YawOf(const Quaternion& rotation) {
    return rotation.EulerAngles().y;
}
inline Quaternion RestOf(const Quaternion& rotation, float yaw) {
    return Quaternion::Euler(0, -yaw, 0) * rotation;
}
inline void Decompose(const Quaternion& rotation, float& yaw, Quaternion& rest) {
    yaw = YawOf(rotation);
    rest = RestOf(rotation, yaw);
}

// A turn about the vertical axis alone (no tilt), of about unit length: its rest is a turn about the
// vertical axis by rounding error only, which moves no axis by more than about 1e-5.
inline bool Upright(const Quaternion& q) {
    return q.x == 0 && q.z == 0 && std::fabs(q.w * q.w + q.y * q.y - 1) < 1e-2f;
}

// Box2D's plane turns the other way round: its angle is minus the yaw.
inline float BodyAngle(float yawDegrees) {
    return -yawDegrees * kDeg2Rad;
}

// Whether a body stands further than tolerance (ground units) from target or turned from angle.
inline bool Moved(const b2Body& body, b2Vec2 target, float angle, float tolerance) {
    constexpr float kAngleTolerance = 1e-5f;  // radians
    // Within half a turn the remainder is the difference itself: the library call only past it.
    const float diff = body.GetAngle() - angle;
    const float turn = std::fabs(diff) <= kPi ? diff : std::remainder(diff, 2 * kPi);
    return (body.GetPosition() - target).Length() > tolerance || std::fabs(turn) > kAngleTolerance;
}

inline bool FiltersMeet(const b2Filter& a, const b2Filter& b) {
    return (a.maskBits & b.categoryBits) != 0 && (b.maskBits & a.categoryBits) != 0;
}

}  // namespace varn
