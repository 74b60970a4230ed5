/*
 * Translates enemy actions into animator parameters, using the Animator that the base class finds
 * in OnCreate. Each action does nothing when there is none; the gun pose is set once at start, the
 * rest on demand.
 */
#include "combat/VarnEnemyAnimator.h"

#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnEnemyAnimator>("VarnEnemyAnimator");
}  // namespace

void VarnEnemyAnimator::Describe(Fields& f) {
    // Keeps the base class's fields and animation events registered; without it a firing frame
    // could not reach SpawnBullet.
    VarnBaseAnimator::Describe(f);
    f.Field("gunIndex", gunIndex);
    f.Method("DoJkaraUp", [this] { DoJkaraUp(); });
}

void VarnEnemyAnimator::OnStart() {
    if (animator) animator->SetInteger("gunIndx", gunIndex);
}

void VarnEnemyAnimator::StartFire() {
    if (animator) animator->SetTrigger("fire");
}

void VarnEnemyAnimator::DoJkaraRun(int runIndex) {
    if (!animator) return;
    animator->SetTrigger("JkaraRun");
    animator->SetInteger("JkaraRunIndx", runIndex);
}

void VarnEnemyAnimator::DoJkaraHit() {
    if (animator) animator->SetTrigger("JkaraHit");
}

void VarnEnemyAnimator::SetMoving(bool moving) {
    if (animator) animator->SetBool("move", moving);
}

void VarnEnemyAnimator::DoJkaraUp() {
    if (animator) animator->SetTrigger("JkaraUp");
}

}  // namespace varn
