/*
 * Outlines a sphere as a disc on the ground and hands out its values for comparison.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<SphereCollider>("SphereCollider");
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    Changed();
}

void SphereCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("radius", radius);
}

GroundShape SphereCollider::Outline(const GroundFrame& frame) const {
    return GroundShape::Sphere(frame, center, radius);
}

// Sleeping bodies are woken by comparing these values, so whatever alters the outline belongs here
// too.
ColliderParams SphereCollider::Params() const {
    ColliderParams p;
    p.center = center;
    p.radius = radius;
    p.trigger = isTrigger;
    return p;
}

}  // namespace varn
