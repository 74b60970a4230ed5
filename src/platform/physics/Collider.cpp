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
    OnDisable();
}

void Collider::Describe(Fields& f) {
    f.Field("isTrigger", isTrigger);
    f.Field("center", center);
}

}  // namespace varn
