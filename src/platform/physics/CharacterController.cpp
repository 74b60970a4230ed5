/*
 * Moves an object either through the physics world, which can block it, or by writing its
 * transform when the scene has no world. The shape side gives that world a disc to collide with.
 */
#include "platform/physics/CharacterController.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<CharacterController>("CharacterController");
}

void CharacterController::Move(Vector3 delta) {
    if (!IsActiveAndEnabled()) return;
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) {
        world->MoveController(*this, delta);
    } else {
        GetTransform()->Translate(delta);
    }
}

void CharacterController::Teleport(Vector3 position) {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) {
        world->Teleport(*GetGameObject(), position);
    } else {
        GetTransform()->SetPosition(position);
    }
}

void CharacterController::SetRadius(float value) {
    radius = value;
    Changed();
}

void CharacterController::Describe(Fields& f) {
    // The base Describe isn't called, so isTrigger is not described as a field here.
    f.Field("center", center);
    f.Field("radius", radius);
}

GroundShape CharacterController::Outline(const GroundFrame& frame) const {
    return GroundShape::Disc(frame, center, radius);
}

ColliderParams CharacterController::Params() const {
    // trigger keeps its default of false, so the disc is built solid whatever isTrigger says.
    ColliderParams p;
    p.center = center;
    p.radius = radius;
    return p;
}

}  // namespace varn
