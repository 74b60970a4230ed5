// The base of every shape that takes part in physics: solid or trigger, enabled or not, given in the
// object's local space and projected onto the ground. While enabled on an active object it is in
// the scene's PhysicsWorld.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/ColliderParams.h"
#include "platform/physics/GroundShape.h"
#include "platform/physics/PhysicsHandle.h"

namespace varn {

class PhysicsWorld;

class Collider : public Component {
public:
    Collider() = default;
    // A copy is not in the world until it is enabled on an object of its own.
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}

    // The shape's values: a change through a setter (or an animation curve) is seen by the next
    // step, and wakes the body at rest that has it.
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);
    Vector3 Center() const { return center; }  // local space
    void SetCenter(Vector3 value);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

    // The outline on the ground in the body frame that `frame` describes.
    virtual GroundShape Outline(const GroundFrame& frame) const = 0;
    virtual ColliderParams Params() const = 0;

    // In the physics world now (enabled, on an active object, in a scene that has one).
    bool InWorld() const { return static_cast<bool>(handle); }
    // A character controller's disc: its body follows its transform.
    virtual bool MovesCharacter() const { return false; }

    void OnFieldWritten() override { Changed(); }

protected:
    // A shape value changed: the world looks at it before the next step.
    void Changed();

    bool isTrigger = false;
    Vector3 center;

private:
    PhysicsHandle handle;
    friend class PhysicsWorld;
};

}  // namespace varn
