/*
 * Carries signals both ways between a character and its model. On creation it subscribes to the
 * death event of the Destructable on its parent object, so that a death picks and triggers a death
 * animation. The other way, the methods registered in Describe are called by name and raise the
 * firing event, puff dust or sound the fall. ResetRoot eases the model back towards its rest pose
 * over several frames.
 */
#include "combat/VarnBaseAnimator.h"

#include "audio/BattleSound.h"
#include "combat/Destructable.h"
#include "data/ObjectPoolManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnBaseAnimator>("VarnBaseAnimator");
}  // namespace

void VarnBaseAnimator::Describe(Fields& f) {
    f.Field("numDeathAni", numDeathAni);
    f.Field("walkPuff", walkPuff);
    f.Field("dustPuffLoc", dustPuffLoc);
    f.Method("SpawnBullet", [this] { SpawnBullet(); });
    f.Method("WalkPuff", [this] { WalkPuff(); });
    f.Method("OnGroundHit", [this] { OnGroundHit(); });
    f.Method("OnHit", [this] { OnHit(); });
}

Animator* VarnBaseAnimator::ModelAnimatorOf(const GameObject& character) {
    if (const VarnBaseAnimator* glue = character.GetComponentInChildren<VarnBaseAnimator>(true)) {
        if (Animator* a = glue->GetComponent<Animator>()) return a;
    }
    return character.GetComponentInChildren<Animator>(true);
}

void VarnBaseAnimator::OnCreate() {
    animator = Ref<Animator>(GetComponent<Animator>());
    // Only the direct parent is searched: a model placed deeper under the character finds no
    // Destructable and hears no death.
    const Transform* parent = GetTransform()->Parent();
    destruct = Ref<Destructable>(parent ? parent->gameObject->GetComponent<Destructable>() : nullptr);
    if (destruct) destruct->OnDeath.Add(this, [this] { Die(); });
}

void VarnBaseAnimator::SpawnBullet() {
    SpawnBulletNow.Invoke();
}

void VarnBaseAnimator::WalkPuff() {
    if (walkPuff) walkPuff->Play();
}

void VarnBaseAnimator::OnGroundHit() {
    const Transform* root = GetTransform()->Parent();
    if (BattleSound* sound = root ? root->gameObject->GetComponent<BattleSound>() : nullptr)
        sound->PlayDieSound();
    if (ObjectPoolManager::Instance) {
        const Vector3 at = dustPuffLoc ? dustPuffLoc->Position() : GetTransform()->Position();
        ObjectPoolManager::Instance->SpawnFromPool("dustPuff", at, Quaternion::Identity());
    }
}

void VarnBaseAnimator::Die() {
    // The upper bound is excluded, hence the + 1: with numDeathAni 3 this gives 1, 2 or 3.
    const int n = Engine().GameRandom().Range(1, numDeathAni + 1);
    if (!animator) return;
    animator->SetInteger("dieNum", n);
    animator->SetTrigger("die");
}

void VarnBaseAnimator::ResetRoot() {
    StartRoutine(ResetPoseCoroutine(), "ResetPoseCoroutine");
}

Routine VarnBaseAnimator::ResetPoseCoroutine() {
    // The pose is read once before the loop, so each step blends from the same start; reading it
    // inside would blend from a pose already partly moved.
    const Vector3 p = GetTransform()->LocalPosition();
    const Vector3 e = GetTransform()->LocalEulerAngles();
    float t = 0;
    do {
        const float k = math::Clamp01(t);
        GetTransform()->SetLocalPosition(Vector3::Lerp(p, Vector3::Zero(), k));
        // Each angle travels back as a plain number (350 goes the long way, through 180).
        GetTransform()->SetLocalEulerAngles(
            {math::Lerp(e.x, 0, k), math::Lerp(e.y, 0, k), math::Lerp(e.z, 0, k)});
        co_await NextFrame();
        // A 0.1 s frame adds 0.25 to t.
        t += GetTime().deltaTime * kResetPoseRate;
    } while (t < 1);
}

}  // namespace varn
