/*
 * Listens for the death of the boss's fighting part while enabled, then spawns a pooled blast at
 * its own position and removes its object after a delay. Enabling and disabling pair up: one
 * subscribes, the other unsubscribes.
 */
#include "combat/VarnEnemyBoss.h"

#include "combat/Explosion.h"
#include "combat/VarnEnemy.h"
#include "data/ObjectPoolManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnEnemyBoss>("VarnEnemyBoss");
}  // namespace

void VarnEnemyBoss::Describe(Fields& f) {
    f.Field("enemy", enemy);
}

void VarnEnemyBoss::OnEnable() {
    if (!enemy) return;
    // Remembered apart from enemy, so that OnDisable gives the id back to the object that issued
    // it even if enemy has been changed since.
    subscribedTo = enemy;
    deathSubscription = enemy->OnDeath.Add(this, [this] { OnBossDeath(); });
}

// Enabled again later, it subscribes once more: the old subscription goes.
void VarnEnemyBoss::OnDisable() {
    if (subscribedTo) subscribedTo->OnDeath.Remove(deathSubscription);
    subscribedTo.Reset();
}

void VarnEnemyBoss::OnBossDeath() {
    if (ObjectPoolManager::Instance) {
        GameObject* blast = ObjectPoolManager::Instance->SpawnFromPool(kBlastTag, GetTransform()->Position(),
                                                                       Quaternion::Identity());
        if (Explosion* explosion = blast ? blast->GetComponent<Explosion>() : nullptr)
            explosion->source = "Boss death";
    }
    Destroy(GetGameObject(), kRemoveDelay);
}

}  // namespace varn
