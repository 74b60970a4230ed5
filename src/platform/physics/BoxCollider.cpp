/*
 * Turns a local-space box into a ground outline for the physics world, which is told of a new size
 * through Changed.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<BoxCollider>("BoxCollider");
}

void BoxCollider::SetSize(Vector3 value) {
    size = value;
    Changed();
}

void BoxCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("size", size);
}

GroundShape BoxCollider::Outline(const GroundFrame& frame) const {
    return GroundShape::Box(frame, center, size);
}

// Must hold each value Outline reads, or a change to it would not be noticed.
ColliderParams BoxCollider::Params() const {
    ColliderParams p;
    p.center = center;
    p.size = size;
    p.trigger = isTrigger;
    return p;
}

}  // namespace varn
