// A physics body: the object is moved by its velocity (x and z through Box2D, meeting solid colliders;
// height y falling with gravity down to the ground) unless kinematic, when code moves it.
#pragma once

#include "platform/core/Component.h"

namespace varn {

class Body : public Component {
public:
    Body() = default;
    // A copy is not in the world until it is enabled on an object of its own.
    Body(const Body& o)
        : Component(o),
          velocity(o.velocity),
          kinematic(o.kinematic),
          useGravity(o.useGravity),
          friction(o.friction) {}

    Vector3 velocity;        // world units per second
    bool kinematic = false;  // moved by code only: velocity and gravity are ignored
    bool useGravity = true;
    float friction = 0.6f;  // on the ground, slows sliding by friction x gravity per second

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

    bool Grounded() const { return grounded; }

private:
    bool attached = false;
    bool grounded = false;
    friend class PhysicsWorld;
};

}  // namespace varn
