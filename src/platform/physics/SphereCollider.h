// A sphere collider: a disc on the ground of `radius` times the object's largest scale.
#pragma once

#include "platform/physics/Collider.h"

namespace varn {

class SphereCollider : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float value);

    void Describe(Fields& f) override;
    GroundShape Outline(const GroundFrame& frame) const override;
    ColliderParams Params() const override;

private:
    float radius = 0.5f;
};

}  // namespace varn
