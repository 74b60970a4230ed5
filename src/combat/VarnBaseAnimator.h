// The glue between a character's model and its animations: a death starts a death animation, and
// the animations call back into the game (a firing frame raises SpawnBulletNow, a footstep puffs
// dust, the body hitting the ground sounds and raises a dust cloud).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace varn {

class Animator;
class Destructable;
class GameObject;
class ParticleSystem;
class Transform;

class VarnBaseAnimator : public Component {
public:
    static constexpr float kResetPoseRate = 2.5f;  // of the way per second: about 0.4 s

    // Authored.
    int numDeathAni = 1;
    Ref<ParticleSystem> walkPuff;  // optional footstep dust
    Ref<Transform> dustPuffLoc;    // where the body lands

    Event SpawnBulletNow;  // one shot per firing frame

    VarnBaseAnimator() = default;
    // A copy has its own subscribers, none of the original's.
    VarnBaseAnimator(const VarnBaseAnimator& o)
        : Component(o), numDeathAni(o.numDeathAni), walkPuff(o.walkPuff), dustPuffLoc(o.dustPuffLoc) {}

    void OnCreate() override;
    void Describe(Fields& f) override;

    // Animation events.
    void SpawnBullet();
    void WalkPuff();
    void OnGroundHit();
    void OnHit() {}

    void Die();
    void ResetRoot();
    Routine ResetPoseCoroutine();

    Animator* GetAnimator() const { return animator.Get(); }
    // A character's own controller: the one beside its animation glue (not a gun's muzzle flash),
    // else the first among its children.
    static Animator* ModelAnimatorOf(const GameObject& character);

protected:
    Ref<Animator> animator;
    Ref<Destructable> destruct;
};

}  // namespace varn
