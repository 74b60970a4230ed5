/*
 * Runs one enemy from start to death. While he is alive and not Passive, each update turns him
 * part of the way towards the player; a shot takes a longer path, from StartShootingAni through
 * the firing animation to SpawnBulletNow, which OnStart ties to ShootAtPlayer. Dying hides the
 * marker, drops coins and sets him upright, and later updates only keep him upright. Both the turn
 * and the upright pose are stored with the exact values they came from, so a new input added to
 * either calculation must also join its comparison.
 */
#include "combat/VarnEnemy.h"

#include <cstring>

#include "battlefield/VarnGroundManager.h"
#include "combat/GunHandler.h"
#include "combat/VarnEnemyAnimator.h"
#include "combat/VarnEnemyManager.h"
#include "combat/VarnPlayer.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraList.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnEnemy>("VarnEnemy");

template <class T>
bool Same(const T& a, const T& b) {
    // Compares bytes, not values: 0.0 against -0.0 counts as different and merely costs a new
    // calculation, while a match means the same inputs bit for bit. T must have no padding bytes,
    // whose contents could differ.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void VarnEnemy::Describe(Fields& f) {
    Destructable::Describe(f);
    f.Field("HitTarget", HitTarget);
    f.Field("enemyAnimator", enemyAnimator);
    f.Field("turnSpeed", turnSpeed);
    f.Field("Passive", Passive);
}

void VarnEnemy::OnStart() {
    gunHandler = Ref<GunHandler>(GetComponent<GunHandler>());
    player = Ref<VarnPlayer>(VarnPlayer::Instance());
    if (enemyAnimator) enemyAnimator->SpawnBulletNow.Add(this, [this] { ShootAtPlayer(); });
    const VarnEnemyManager* manager = VarnEnemyManager::Instance();
    if (manager && manager->EnemyTargetPrefab) {
        // Placed as the template is placed, relative to the enemy.
        targetSprite = Ref<GameObject>(GetScene().Instantiate(*manager->EnemyTargetPrefab, GetTransform()));
        targetSprite->SetActive(false);
    }
}

void VarnEnemy::OnUpdate() {
    if (!IsAlive()) {
        ResetRot();
        return;
    }
    if (Passive) return;
    // The player who continues after death is a new object: look him up again once he is gone.
    if (!player) player = Ref<VarnPlayer>(VarnPlayer::Instance());
    if (!player) return;
    const Vector3 apart = player->GetTransform()->Position() - GetTransform()->Position();
    // Standing apart as before, facing as before: the same sums give the same turn.
    if (!turnKnown || !Same(apart, turnApart)) {
        turnApart = apart;
        _rotDirection = Quaternion::LookRotation(apart.Normalized());
        // A new direction makes the stored turn stale even if rotation and step are unchanged.
        turnKnown = false;
    }
    const Quaternion from = GetTransform()->Rotation();
    // Share of the remaining turn made this frame: 0.02 s at turnSpeed 8 gives 0.16.
    const float t = GetTime().deltaTime * turnSpeed;
    if (!turnKnown || !Same(from, turnFrom) || !Same(t, turnStep)) {
        turnFrom = from;
        turnStep = t;
        turned = Quaternion::Slerp(from, _rotDirection, t);
        turnKnown = true;
    }
    GetTransform()->SetRotation(turned);
}

void VarnEnemy::StartShootingAni() {
    Engine().Trace().Emit("fire", {{"who", GetGameObject()->name}});
    if (enemyAnimator) enemyAnimator->StartFire();
}

void VarnEnemy::ShootAtPlayer() {
    // Checked again here because the firing animation may reach its shot after he has died or been
    // frozen.
    if (!IsAlive() || Passive || !gunHandler) return;
    if (!player) player = Ref<VarnPlayer>(VarnPlayer::Instance());
    if (!player) return;
    gunHandler->ShootTowardsLoc(player->HitTarget.HitPos(), true);
}

void VarnEnemy::SetTargetSprite(bool show) {
    if (targetSprite) targetSprite->SetActive(show);
}

void VarnEnemy::ResetRot() {
    Transform* own = GetTransform();
    Transform* model = enemyAnimator ? enemyAnimator->GetTransform() : nullptr;
    // Every local write counts in a transform's changes: with none since a time that changed
    // nothing, this would change nothing again.
    if (uprightSettled && model == uprightModel && own->Changes() == uprightChanges &&
        (!model || model->Changes() == modelChanges))
        return;
    // Counts are taken before the writes and compared after them, so uprightSettled becomes true
    // only if these writes changed neither transform.
    const uint32_t ownBefore = own->Changes();
    const uint32_t modelBefore = model ? model->Changes() : 0;
    const Quaternion now = own->LocalRotation();
    if (!uprightKnown || !Same(now, uprightFrom)) {
        uprightFrom = now;
        // Keeps only the heading: pitch and roll are dropped, yaw stays.
        upright = Quaternion::Euler(0, now.EulerAngles().y, 0);
        uprightKnown = true;
    }
    own->SetLocalRotation(upright);
    if (model) {
        model->SetLocalRotation(Quaternion::Identity());
        model->SetLocalPosition(Vector3::Zero());
    }
    uprightModel = model;
    uprightChanges = own->Changes();
    modelChanges = model ? model->Changes() : 0;
    uprightSettled = uprightChanges == ownBefore && modelChanges == modelBefore;
}

void VarnEnemy::Die() {
    SetTargetSprite(false);
    Destructable::Die();
    DropCoins();
    ResetRot();
}

void VarnEnemy::DropCoins() {
    Random& random = Engine().GameRandom();
    // One or two coins, as the upper bound is excluded.
    const int n = random.Range(1, 3);
    const VarnEnemyManager* manager = VarnEnemyManager::Instance();
    const VarnGroundManager* ground = VarnGroundManager::Instance();
    const Vector3 at = GetTransform()->Position();
    for (int i = 0; i < n; ++i) {
        const float x = random.Range(-kCoinSpreadX, kCoinSpreadX);
        const float z = random.Range(0.0f, kCoinSpreadZ);
        // Tested after both draws, so a missing prefab does not alter how many numbers are taken
        // from the shared game random source.
        if (!manager || !manager->CoinPrefab) continue;
        GameObject* coin =
            Instantiate(*manager->CoinPrefab, {at.x + x, kCoinHeight, at.z + z}, Quaternion::Identity());
        if (ground && ground->ExtraObjs) coin->transform.SetParent(ground->ExtraObjs.Get(), true);
    }
}

bool VarnEnemy::IsVisible() const {
    const Camera* camera = Engine().Cameras().Main();
    if (!camera) return false;
    const Vector3 p = camera->WorldToScreen(GetTransform()->Position());
    return p.x > 0 && p.x < camera->ScreenWidth() && p.y > 0 && p.y < camera->ScreenHeight();
}

}  // namespace varn
