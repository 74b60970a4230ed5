// Every enemy character (soldier, general, boss): faces the player, shoots when the enemy manager
// starts its firing animation (one shot per firing frame), drops coins when it dies and shows a
// target marker while the player aims at it.
#pragma once

#include <cstdint>

#include "combat/Destructable.h"
#include "combat/HitTarget.h"
#include "platform/core/Object.h"

namespace varn {

class GameObject;
class Transform;
class GunHandler;
class VarnEnemyAnimator;
class VarnPlayer;

class VarnEnemy : public Destructable {
public:
    static constexpr float kCoinSpreadX = 1.9f;  // either side
    static constexpr float kCoinSpreadZ = 1.9f;  // ahead only
    static constexpr float kCoinHeight = 1;

    // Authored.
    varn::HitTarget HitTarget;  // where the player aims and knife blood shows
    Ref<VarnEnemyAnimator> enemyAnimator;
    float turnSpeed = 8;
    bool Passive = false;  // frozen: neither turns nor shoots, and is never the player's target

    // Found or made at start.
    Ref<GunHandler> gunHandler;
    Ref<VarnPlayer> player;
    Ref<GameObject> targetSprite;

    void OnStart() override;
    void OnUpdate() override;
    void Describe(Fields& f) override;

    void StartShootingAni();
    void ShootAtPlayer();
    void SetTargetSprite(bool show);
    void ResetRot();
    void Die() override;

    // The position projects strictly inside the screen.
    bool IsVisible() const;

private:
    void DropCoins();

    Quaternion _rotDirection;
    // The last turn towards the player and what it was worked out from: while he and this enemy
    // stay where they are it is not worked out again.
    Vector3 turnApart;
    Quaternion turnFrom;
    float turnStep = 0;
    Quaternion turned;
    bool turnKnown = false;
    // A fallen enemy is set upright every frame: the last upright rotation and what it came from,
    // so that the same rotation is not worked out again each frame.
    Quaternion uprightFrom;
    Quaternion upright;
    bool uprightKnown = false;
    // The change counts of this enemy and its model when last set upright, and whether that
    // changed nothing.
    bool uprightSettled = false;
    const Transform* uprightModel = nullptr;
    uint32_t uprightChanges = 0;
    uint32_t modelChanges = 0;
};

}  // namespace varn
