/*
 * Drives the player each frame while he is not passive: stick input leads to Run, no input to
 * Stand, which keeps or seeks a target and sets the animator's fire and knife flags. The harm is
 * done later, when the animation side calls ShootAtEnemy or DoKnifeDamage, and both check the
 * target again. FindParts has to run before the parts are used, so the entry points that may come
 * early call it themselves.
 */
#include "combat/VarnPlayer.h"

#include <algorithm>

#include "audio/LocalSoundPlayer.h"
#include "audio/SoundElement.h"
#include "combat/Gun.h"
#include "combat/GunHandler.h"
#include "combat/VarnBaseAnimator.h"
#include "combat/VarnEnemy.h"
#include "combat/VarnEnemyManager.h"
#include "combat/VarnPlayerAnimator.h"
#include "data/ObjectPoolManager.h"
#include "flow/GameManager.h"
#include "flow/VarnLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnPlayer>("VarnPlayer");
// EnemyList returns a reference, so the empty case needs a list that outlives the call.
const std::vector<Ref<VarnEnemy>> kNoEnemies;
}  // namespace

void VarnPlayer::Describe(Fields& f) {
    f.Field("moveSpeed", moveSpeed);
    f.Field("turnSpeed", turnSpeed);
    f.Field("HitTarget", HitTarget);
    f.Field("playerAnimator", playerAnimator);
    f.Field("walkSound", walkSound);
    f.Method("SetPassiveOff", [this] { SetPassiveOff(); });
    f.Method("MoveOnLevelStart", [this] { MoveOnLevelStart(); });
}

// Found once, at start or at the first call that needs them (the mission flow may place the player
// before its first frame).
void VarnPlayer::FindParts() {
    if (partsFound) return;
    // Lets the body run once: a second pass would add the handlers again, and one SpawnBulletNow
    // event would then shoot twice.
    partsFound = true;
    characterController = Ref<CharacterController>(GetComponent<CharacterController>());
    animator = Ref<Animator>(VarnBaseAnimator::ModelAnimatorOf(*GetGameObject()));
    gunHandler = Ref<GunHandler>(GetComponent<GunHandler>());
    if (playerAnimator) playerAnimator->SpawnBulletNow.Add(this, [this] { ShootAtEnemy(); });
    enemyManager = Ref<VarnEnemyManager>(VarnEnemyManager::Instance());
    playerHealth = Ref<Destructable>(GetComponent<Destructable>());
    if (!playerHealth) {
        Log::Error(DebugName() + ": no Destructable on the player; it cannot be hurt");
        return;
    }
    playerHealth->OnDeath.Add(this, [this] { OnPlayerDeath(); });
    playerHealth->OnHit.Add(this, [this] { CheckForLowHealth(); });
}

void VarnPlayer::OnStart() {
    FindParts();
    LevelReset();
}

const std::vector<Ref<VarnEnemy>>& VarnPlayer::EnemyList() const {
    if (!enemyManager) return kNoEnemies;
    return enemyManager->EnemyList;
}

void VarnPlayer::OnUpdate() {
    if (playerPassive) return;
    const VarnUIManager* ui = VarnUIManager::Instance.Get();
    // Normalised, so only the stick's direction counts and a slight push runs at full speed.
    _moveDirection = (ui ? ui->MoveDir() : Vector3::Zero()).Normalized();
    const float length = _moveDirection.Length();
    SetAnimFloat("speed", length);
    const float dt = GetTime().deltaTime;
    if (length > 0) {
        Run(dt);
    } else {
        Stand(dt);
    }
}

void VarnPlayer::Run(float dt) {
    _rotDirection = Quaternion::LookRotation(_moveDirection);
    // Turning is a third as quick as in Stand: with dt 0.02 and turnSpeed 8 the blend is about
    // 0.053 here against 0.16 there, and slowFactor lowers it further.
    GetTransform()->SetRotation(
        Quaternion::Slerp(GetTransform()->Rotation(), _rotDirection, dt * turnSpeed * slowFactor / 3));
    const Vector3 step = _moveDirection * (dt * moveSpeed * slowFactor);
    if (characterController && characterController->Enabled()) {
        characterController->Move(step);
    } else {
        GetTransform()->Translate(step);
    }
    SetAnimBool("fire", false);
    SetAnimBool("knife", false);
    if (gunHandler) {
        gunHandler->SetKnife(false);
        gunHandler->SetGunSound(false);
    }
    // Makes the first standing frame look for the nearest enemy afresh, since running may have
    // changed which one that is.
    _playerMoved = true;
    if (walkSound) walkSound->PlayLoopSound();
}

void VarnPlayer::Stand(float dt) {
    if (_playerMoved) {
        _playerMoved = false;
        DetectEnemy();
    }
    // While he stands, a target that stays valid is kept even if another enemy comes closer; once
    // it is lost, the search runs every frame.
    if (EnemyValid()) {
        Vector3 v = EnemyDisVector();
        // Flattened so that he stays upright on a height difference and the knife range is
        // measured on the ground, as in InReach.
        v.y = 0;
        _rotDirection = Quaternion::LookRotation(v.Normalized());
        GetTransform()->SetRotation(
            Quaternion::Slerp(GetTransform()->Rotation(), _rotDirection, dt * turnSpeed));
        const bool close = v.Length() < kKnifeRange;
        if (close) {
            SetAnimBool("knife", true);
        } else {
            SetAnimBool("fire", true);
            SetAnimBool("knife", false);
        }
        if (gunHandler) gunHandler->SetKnife(close);
    } else {
        DetectEnemy();
        SetAnimBool("fire", false);
        if (gunHandler) gunHandler->SetGunSound(false);
        SetAnimBool("knife", false);
    }
    if (walkSound) walkSound->StopSound();
}

void VarnPlayer::DetectEnemy() {
    // Each nearer candidate takes the marker over from the one before. With enemies in reach at 6,
    // 4 and 5 units, the first is marked, then the second, and the third is passed over. When none
    // qualifies the old target stays, and EnemyValid has to turn it down.
    float best = kNoEnemyDistance;
    const Vector3 here = GetTransform()->Position();
    for (const Ref<VarnEnemy>& entry : EnemyList()) {
        VarnEnemy* enemy = entry.Get();
        if (!enemy) continue;
        const float d = Vector3::Distance(here, enemy->GetTransform()->Position());
        if (!enemy->IsAlive() || d >= best || enemy->Passive || !InReach(*enemy)) continue;
        if (detectedEnemy) detectedEnemy->SetTargetSprite(false);
        detectedEnemy = Ref<VarnEnemy>(enemy);
        enemy->SetTargetSprite(true);
        best = d;
    }
}

Vector3 VarnPlayer::EnemyDisVector() const {
    return detectedEnemy ? DisVector(detectedEnemy->GetTransform()->Position()) : Vector3::Zero();
}

bool VarnPlayer::EnemyValid() const {
    const VarnEnemy* enemy = detectedEnemy.Get();
    return enemy && enemy->IsAlive() && enemy->IsVisible() && !enemy->Passive && InReach(*enemy);
}

// Measured on the ground from his centre: his bullet leaves the muzzle ahead of him and bursts on
// the enemy's body, so whatever is in reach is hit.
bool VarnPlayer::InReach(const VarnEnemy& enemy) const {
    Vector3 d = DisVector(enemy.GetTransform()->Position());
    d.y = 0;
    const Gun* gun = gunHandler ? gunHandler->currentGun.Get() : nullptr;
    // The knife range is the floor: with no gun, or one reaching less than 2.5 units, enemies
    // within 2.5 still count.
    const float reach = std::max(gun ? gun->Reach() : 0.0f, kKnifeRange);
    return d.Length() <= reach;
}

// Runs on the animator's SpawnBulletNow event, when the target chosen in Stand may already be dead
// or out of reach, hence the check.
void VarnPlayer::ShootAtEnemy() {
    if (!EnemyValid() || !gunHandler) return;
    gunHandler->ShootTowardsLoc(detectedEnemy->HitTarget.HitPos(), false);
}

void VarnPlayer::DoKnifeDamage() {
    if (!EnemyValid()) return;
    VarnEnemy* enemy = detectedEnemy.Get();
    enemy->TakeDamage(kKnifeDamage, "Knife");
    if (ObjectPoolManager::Instance) {
        ObjectPoolManager::Instance->SpawnFromPool("blood", enemy->HitTarget.HitPos(),
                                                   enemy->GetTransform()->Rotation());
    }
    if (LocalSoundPlayer* sounds = LocalSoundPlayer::Instance()) sounds->PlayKnifeAttackSound();
}

// Movement speed, turning on the run, the animation parameter and the low-health display change
// together here; by default a slowed player covers 5 * 0.8 = 4 units per second.
void VarnPlayer::SetSlowFactor(bool slow) {
    if (VarnUIManager* ui = VarnUIManager::Instance.Get()) ui->SetLowHealth(slow);
    slowFactor = slow ? SLOWFACTORVALUE : 1;
    SetAnimFloat("slowFactor", slowFactor);
}

// Only turns the slowing on: a ratio of 0.34 slows him, 0.36 changes nothing. First aid, Reset,
// LevelReset or death turns it off.
void VarnPlayer::CheckForLowHealth() {
    if (playerHealth && playerHealth->HealthRatio() < kLowHealthRatio) SetSlowFactor(true);
}

void VarnPlayer::LevelReset() {
    FindParts();
    const VarnLevelManager* levels = VarnLevelManager::Instance();
    if (levels && levels->LevelStartPos) {
        // Put there, not walked there: nothing on the way from the last stage's exit is met.
        const Vector3 start = levels->LevelStartPos->Position() - Vector3(0, 0, kStartBehind);
        if (characterController) {
            characterController->Teleport(start);
        } else {
            GetTransform()->SetPosition(start);
        }
    } else {
        Log::Error(DebugName() + ": no LevelStartPos on the VarnLevelManager; the player stays where it is");
    }
    SetControllerEnabled(true);
    ResetModelPosition();
    SetPlayerPassive(true);
    SetSlowFactor(false);
}

void VarnPlayer::MoveOnLevelStart() {
    StartRoutine(MoveForward(), "MoveForward");
}

Routine VarnPlayer::MoveForward() {
    animator = Ref<Animator>(VarnBaseAnimator::ModelAnimatorOf(*GetGameObject()));
    // Holds through the walk only while he is passive, because OnUpdate writes this parameter on
    // every active frame.
    SetAnimFloat("speed", 0.7f);
    GetTransform()->SetRotation(Quaternion::Identity());
    const Vector3 start = GetTransform()->Position();
    float f = 0;
    // The offset grows by 4 units a second up to 3.5, so the walk lasts about 0.875 seconds. From
    // LevelReset's place, 3 units behind the start point, he ends a little under 0.5 past it.
    do {
        GetTransform()->SetPosition(start + Vector3(0, 0, f));
        co_await NextFrame();
        f += GetTime().deltaTime * kWalkInSpeed;
    } while (f < kWalkInDistance);
    SetAnimFloat("speed", 0);
}

void VarnPlayer::SetPlayerPassive(bool passive) {
    FindParts();
    playerPassive = passive;
    if (playerHealth) playerHealth->ProtectionOn = passive;
    if (passive) SilenceLoops();
}

// A passive or dead player no longer runs or stands, which is where his loops are stopped.
void VarnPlayer::SilenceLoops() {
    if (gunHandler) gunHandler->SetGunSound(false);
    if (walkSound) walkSound->StopSound();
}

void VarnPlayer::OnPlayerDeath() {
    // Written directly instead of through SetPlayerPassive, so the health component's protection
    // stays as it was.
    playerPassive = true;
    SilenceLoops();
    SetControllerEnabled(false);
    SetSlowFactor(false);
    if (GameManager* game = GameManager::Instance()) game->EndGame(true);
}

// Restores him where he stands but leaves playerPassive alone: after a death he stays passive
// until SetPlayerPassive(false) is called.
void VarnPlayer::Reset() {
    FindParts();
    if (playerHealth) playerHealth->Reset();
    if (gunHandler) gunHandler->ResetPose();
    SetAnimFloat("speed", 0);
    SetControllerEnabled(true);
    ResetModelPosition();
    // Forces a new target search on the first standing frame.
    _playerMoved = true;
    SetSlowFactor(false);
}

Gun* VarnPlayer::SwapGun(Gun* gun) {
    return gunHandler ? gunHandler->SwapGun(gun) : nullptr;
}

void VarnPlayer::DoFirstAidEffect() {
    if (playerHealth) playerHealth->Reset();
    SetSlowFactor(false);
}

void VarnPlayer::DoJkaraEffect() {
    if (animator) animator->SetTrigger("jkara");
    SetPlayerPassive(true);
    // The marker goes off before the reference is dropped, since DetectEnemy clears it only
    // through that reference.
    if (detectedEnemy) detectedEnemy->SetTargetSprite(false);
    detectedEnemy.Reset();
}

void VarnPlayer::SetAnimFloat(const char* name, float value) {
    if (animator) animator->SetFloat(name, value);
}

void VarnPlayer::SetAnimBool(const char* name, bool value) {
    if (animator) animator->SetBool(name, value);
}

// Clears any offset between the model and its parent object.
void VarnPlayer::ResetModelPosition() {
    if (animator) animator->GetTransform()->SetLocalPosition(Vector3::Zero());
}

void VarnPlayer::SetControllerEnabled(bool on) {
    if (characterController) characterController->SetEnabled(on);
}

}  // namespace varn
