/*
 * Turns a radius, a height and a direction into a ground outline. Each setter stores first and
 * then calls Changed, so the world finds the new value; Params hands over the same values for
 * comparison.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<CapsuleCollider>("CapsuleCollider");
// The numbers must match Direction, since they also go to GroundShape::Capsule as the axis: Z is
// 2.
constexpr EnumName kDirectionNames[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};
}  // namespace

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    Changed();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    Changed();
}

void CapsuleCollider::SetDirection(Direction value) {
    direction = value;
    Changed();
}

void CapsuleCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("radius", radius);
    f.Field("height", height);
    f.Field("direction", direction, kDirectionNames);
}

GroundShape CapsuleCollider::Outline(const GroundFrame& frame) const {
    return GroundShape::Capsule(frame, center, radius, height, static_cast<int>(direction));
}

ColliderParams CapsuleCollider::Params() const {
    ColliderParams p;
    p.center = center;
    p.radius = radius;
    p.height = height;
    p.axis = static_cast<int>(direction);
    p.trigger = isTrigger;
    return p;
}

}  // namespace varn
