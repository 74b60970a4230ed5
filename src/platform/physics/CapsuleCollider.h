// A capsule collider: `height` end to end (caps included) along a local axis, of `radius`.
// A standing capsule (along y) is a disc on the ground; a lying one is a stadium.
#pragma once

#include "platform/physics/Collider.h"

namespace varn {

class CapsuleCollider : public Collider {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    Direction GetDirection() const { return direction; }
    void SetDirection(Direction value);

    void Describe(Fields& f) override;
    GroundShape Outline(const GroundFrame& frame) const override;
    ColliderParams Params() const override;

private:
    float radius = 0.5f;
    float height = 2.0f;
    Direction direction = Direction::Y;
};

}  // namespace varn
