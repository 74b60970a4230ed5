// A box collider: `size` along the object's local axes around `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace varn {

class BoxCollider : public Collider {
public:
    Vector3 Size() const { return size; }
    void SetSize(Vector3 value);

    void Describe(Fields& f) override;
    GroundShape Outline(const GroundFrame& frame) const override;
    ColliderParams Params() const override;

private:
    Vector3 size = Vector3::One();
};

}  // namespace varn
