/*
 * Enters and leaves the scene's physics world as the component is enabled and disabled, and passes
 * value changes on to it. An empty handle means not in the world, and then changes are only
 * stored.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace varn {

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) world->Register(*this);
}

void Collider::OnDisable() {
    if (!handle) return;
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) world->Unregister(*this);
}

void Collider::OnDestroy() {
    // Covers a collider destroyed while it still has a handle.
    OnDisable();
}

void Collider::SetTrigger(bool value) {
    isTrigger = value;
    Changed();
}

void Collider::SetCenter(Vector3 value) {
    center = value;
    Changed();
}

void Collider::Changed() {
    if (!handle) return;
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) world->ColliderChanged(*this);
}

void Collider::Describe(Fields& f) {
    f.Field("isTrigger", isTrigger);
    f.Field("center", center);
}

}  // namespace varn
