/*
 * Keeps a Body and the physics world in step: enabling attaches it, disabling or destroying
 * detaches it, and a setter that really changes a value reports it through Changed. While the body
 * is not attached, a setter just stores the value.
 */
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

void Body::SetVelocity(Vector3 value) {
    // Compared before the assignment, which would make them equal.
    const bool same = value == velocity;
    velocity = value;
    if (!same) Changed();
}

void Body::SetKinematic(bool value) {
    if (value == kinematic) return;
    kinematic = value;
    Changed();
}

void Body::SetUseGravity(bool value) {
    if (value == useGravity) return;
    useGravity = value;
    Changed();
}

void Body::Changed() {
    if (!attached) return;
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) world->BodyChanged(*this);
}

void Body::Describe(Fields& f) {
    // These hand over the members themselves, not the setters; OnFieldWritten calls Changed
    // instead.
    f.Field("velocity", velocity);
    f.Field("kinematic", kinematic);
    f.Field("useGravity", useGravity);
    f.Field("friction", friction);
}

}  // namespace varn
