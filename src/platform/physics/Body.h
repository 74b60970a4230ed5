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
          friction(o.friction),
          velocity(o.velocity),
          kinematic(o.kinematic),
          useGravity(o.useGravity) {}

    float friction = 0.6f;  // on the ground, slows sliding by friction x gravity per second

    // What decides whether a body at rest stays so: a change through these wakes it for a look.
    Vector3 Velocity() const { return velocity; }  // world units per second
    void SetVelocity(Vector3 value);
    bool Kinematic() const { return kinematic; }  // moved by code only: velocity and gravity are ignored
    void SetKinematic(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

    bool Grounded() const { return grounded; }

    void OnFieldWritten() override { Changed(); }

private:
    void Changed();

    Vector3 velocity;
    bool kinematic = false;
    bool useGravity = true;
    bool attached = false;
    bool grounded = false;
    friend class PhysicsWorld;
};

}  // namespace varn
