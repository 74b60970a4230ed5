/*
 * Runs one blast from spawn to release. Spawning arms the trigger, shows the marker and books two
 * delayed calls, one to disarm and one to switch the object off. In between, each contact is
 * checked against Live before it hurts anyone, and catching the player disarms the blast early.
 */
#include "combat/Explosion.h"

#include "combat/Destructable.h"
#include "combat/VarnPlayer.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "ui/VarnCamera.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Explosion>("Explosion");
constexpr const char* kDeactivate = "Deactivate";
constexpr const char* kDeactivateCollider = "DeactivateCollider";
}  // namespace

void Explosion::Describe(Fields& f) {
    f.Field("damage", damage);
    f.Field("colder", colder);
    f.Field("WarningCircle", WarningCircle);
    f.Field("rb", rb);
    f.Field("deactivationTime", deactivationTime);
    f.Field("colliderDeativationTime", colliderDeativationTime);
    f.Field("shake", shake);
    f.Method(kDeactivate, [this] { Deactivate(); });
    f.Method(kDeactivateCollider, [this] { DeactivateCollider(); });
}

void Explosion::onSpawned() {
    source.clear();
    // Calls are cancelled by name, so the names here must match those given to CallLater below.
    CancelCall(kDeactivate);
    CancelCall(kDeactivateCollider);
    setCollider(true);
    CallLater(deactivationTime, kDeactivate, [this] { Deactivate(); });
    CallLater(colliderDeativationTime, kDeactivateCollider, [this] { DeactivateCollider(); });
    if (shake > 0) {
        if (VarnCamera* camera = VarnCamera::Instance()) camera->Shake(shake);
    }
}

bool Explosion::Live() const {
    // The trigger's own enabled flag doubles as the armed state, so there is no separate flag to
    // keep in step.
    return colder && colder->Enabled() && GetGameObject()->ActiveInHierarchy();
}

void Explosion::OnTriggerEnter(Collider& other) {
    // Contacts of the same step still arrive after the blast has caught the player.
    if (!Live()) return;
    GameObject& target = *other.GetGameObject();
    Destructable* health = target.GetComponent<Destructable>();
    if (!health) return;
    health->TakeDamage(damage, Source());
    // Hitting the player also hides the warning circle, while the object itself stays active until
    // Deactivate. Other characters leave the trigger armed for the next one.
    if (target.GetComponent<VarnPlayer>()) setCollider(false);
}

std::string Explosion::Source() const {
    return source.empty() ? GetGameObject()->name : source;
}

void Explosion::setCollider(bool on) {
    if (colder) colder->SetEnabled(on);
    SetWarningCircle(on);
}

void Explosion::SetWarningCircle(bool on) {
    if (WarningCircle) WarningCircle->SetActive(on);
}

void Explosion::Deactivate() {
    GetGameObject()->SetActive(false);
}

void Explosion::DeactivateCollider() {
    setCollider(false);
}

}  // namespace varn
