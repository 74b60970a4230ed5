/*
 * Swaps the mine for a pooled blast when something with health touches it; the blast, not the
 * mine, deals the damage.
 */
#include "combat/Mine.h"

#include "combat/Destructable.h"
#include "combat/Explosion.h"
#include "data/ObjectPoolManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Mine>("Mine");
}  // namespace

void Mine::OnTriggerEnter(Collider& other) {
    // Objects without health neither set the mine off nor use it up.
    if (spent || !other.GetGameObject()->GetComponent<Destructable>()) return;
    spent = true;
    if (ObjectPoolManager::Instance) {
        GameObject* blast = ObjectPoolManager::Instance->SpawnFromPool(kBlastTag, GetTransform()->Position(),
                                                                       Quaternion::Identity());
        if (Explosion* explosion = blast ? blast->GetComponent<Explosion>() : nullptr)
            explosion->source = "Mine";
    }
    // The mine goes even when no blast could be spawned.
    Destroy(GetGameObject());
}

}  // namespace varn
