// Moves a character at once, sliding along the solid colliders its layer meets and never ending
// inside one. It is itself a solid disc of `radius` on the ground, so triggers meet it. Disabled,
// it neither moves nor collides.
#pragma once

#include "platform/physics/Collider.h"

namespace varn {

class CharacterController : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float value);

    // Moves the transform by delta now (y as given; x and z blocked and slid by solids).
    void Move(Vector3 delta);
    // Puts the object at a world position now, as a placement rather than a walk: it meets no
    // trigger on the way there. Works while disabled too.
    void Teleport(Vector3 position);

    void Describe(Fields& f) override;
    GroundShape Outline(const GroundFrame& frame) const override;
    ColliderParams Params() const override;
    bool MovesCharacter() const override { return true; }

private:
    float radius = 0.5f;
};

}  // namespace varn
