/*
 * On start, draws 0 or 1 (an integer Range leaves out its upper bound) and passes it to the
 * animator as the start time; without an animator nothing plays.
 */
#include "combat/RandomAnimatorStart.h"

#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<RandomAnimatorStart>("RandomAnimatorStart");
}  // namespace

void RandomAnimatorStart::OnStart() {
    const int phase = Engine().GameRandom().Range(0, 2);
    if (Animator* animator = GetComponent<Animator>()) {
        animator->Play("DefaultState", 0, static_cast<float>(phase));
    }
}

}  // namespace varn
