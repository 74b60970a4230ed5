/*
 * Reacts to whatever enters the tile's trigger: a dangerous tile that meets a VarnPlayer spawns
 * blood, deals damage and plays its own sound. The effects are independent, so a missing pool,
 * Destructable or SoundElement skips just its own part.
 */
#include "battlefield/GroundObj.h"

#include "audio/SoundElement.h"
#include "combat/Destructable.h"
#include "combat/VarnPlayer.h"
#include "data/ObjectPoolManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<GroundObj>("GroundObj");
}  // namespace

void GroundObj::Describe(Fields& f) {
    f.Field("GridX", GridX);
    f.Field("GridY", GridY);
    f.Field("IsDanger", IsDanger);
    f.Field("damage", damage);
}

void GroundObj::OnTriggerEnter(Collider& other) {
    OnEntered(*other.GetGameObject());
}

void GroundObj::OnEntered(GameObject& other) {
    if (!IsDanger) return;
    VarnPlayer* player = other.GetComponent<VarnPlayer>();
    if (!player) return;
    if (ObjectPoolManager::Instance) {
        // Blood appears one unit below the hit point, or below the object's position when HitLoc
        // is unset: a hit at height 1.5 spawns it at 0.5.
        const Vector3 hit =
            player->HitTarget.HitLoc ? player->HitTarget.HitPos() : other.transform.Position();
        const Vector3 at = hit - Vector3(0, 1, 0);
        ObjectPoolManager::Instance->SpawnFromPool("blood", at, other.transform.Rotation());
    }
    if (auto* health = other.GetComponent<Destructable>())
        health->TakeDamage(static_cast<float>(damage), "Hazard " + GetGameObject()->name);
    // The player's own sound is cut before the tile's begins.
    if (auto* playerSound = other.GetComponent<SoundElement>()) playerSound->StopSound();
    if (auto* sound = GetComponent<SoundElement>()) sound->PlaySound();
}

}  // namespace varn
