// The soldier the user controls: runs with the stick; standing, turns to the nearest active enemy
// and fights on his own, shooting at range and stabbing up close. Also the stage-start walk-in,
// the passive phases, low-health slowing, death, the continue after death, first aid and his part
// of the war-cry.
#pragma once

#include <vector>

#include "combat/Destructable.h"
#include "combat/HitTarget.h"
#include "data/Singleton.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace varn {

class Animator;
class CharacterController;
class Gun;
class GunHandler;
class SoundElement;
class VarnEnemy;
class VarnEnemyManager;
class VarnPlayerAnimator;

class VarnPlayer : public Singleton<VarnPlayer> {
public:
    static constexpr float SLOWFACTORVALUE = 0.8f;
    static constexpr float kLowHealthRatio = 0.35f;  // below this a hit slows him
    static constexpr float kKnifeRange = 2.5f;       // closer than this he stabs
    static constexpr float kKnifeDamage = 10;
    static constexpr float kStartBehind = 3;  // units before the stage's start point
    static constexpr float kWalkInDistance = 3.5f;
    static constexpr float kWalkInSpeed = 4;
    static constexpr float kNoEnemyDistance = 1000;

    // Authored.
    float moveSpeed = 5;
    float turnSpeed = 8;
    varn::HitTarget HitTarget;  // where enemies aim
    Ref<VarnPlayerAnimator> playerAnimator;
    Ref<SoundElement> walkSound;

    // Found at start.
    Ref<CharacterController> characterController;
    Ref<Animator> animator;
    Ref<GunHandler> gunHandler;
    Ref<Destructable> playerHealth;
    Ref<VarnEnemy> detectedEnemy;

    bool playerPassive = true;  // while set the soldier neither acts nor takes damage
    float slowFactor = 1;

    void OnStart() override;
    void OnUpdate() override;
    void Describe(Fields& f) override;

    // The enemy manager's roster, the one the player aims from; empty without a manager.
    const std::vector<Ref<VarnEnemy>>& EnemyList() const;

    void LevelReset();
    Routine MoveForward();
    void MoveOnLevelStart();
    void SetPlayerPassive(bool passive);
    void SetPassiveOff() { SetPlayerPassive(false); }
    void Reset();
    Gun* SwapGun(Gun* gun);
    void DoFirstAidEffect();
    void DoJkaraEffect();
    void DoKnifeDamage();
    void ShootAtEnemy();
    void DetectEnemy();
    void SetSlowFactor(bool slow);
    void CheckForLowHealth();
    void OnPlayerDeath();

    Vector3 DisVector(Vector3 point) const { return point - GetTransform()->Position(); }
    Vector3 EnemyDisVector() const;
    bool EnemyValid() const;
    // Whether the enemy stands within the reach of the gun in his hand (or of the knife).
    bool InReach(const VarnEnemy& enemy) const;
    bool IsDead() const { return playerHealth && !playerHealth->IsAlive(); }

private:
    void FindParts();
    void Run(float dt);
    void Stand(float dt);
    void SetAnimFloat(const char* name, float value);
    void SetAnimBool(const char* name, bool value);
    void ResetModelPosition();
    void SetControllerEnabled(bool on);
    void SilenceLoops();

    Vector3 _moveDirection;
    Quaternion _rotDirection;
    bool _playerMoved = true;
    Ref<VarnEnemyManager> enemyManager;
    bool partsFound = false;
};

}  // namespace varn
