#include "platform/physics/Body.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Body>("Body");
}

void Body::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) world->Attach(*this);
}

void Body::OnDisable() {
    if (!attached) return;
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) world->Detach(*this);
}

void Body::OnDestroy() {
    OnDisable();
}

void Body::Describe(Fields& f) {
    f.Field("velocity", velocity);
    f.Field("kinematic", kinematic);
    f.Field("useGravity", useGravity);
    f.Field("friction", friction);
}

}  // namespace varn
