/*
 * Gives the soldier a run-off animation by index and a grid walk that ends in his removal:
 * MoveTowardsStandPos hands OnStandPosReached to the GridWalker as its callback, and that destroys
 * the object.
 */
#include "combat/VarnEnemySoldier.h"

#include "battlefield/GridWalker.h"
#include "combat/VarnEnemy.h"
#include "combat/VarnEnemyAnimator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnEnemySoldier>("VarnEnemySoldier");
}  // namespace

void VarnEnemySoldier::OnStart() {
    gridWalker = Ref<GridWalker>(GetComponent<GridWalker>());
}

void VarnEnemySoldier::DoJkaraEffect(int jkaraIndx) {
    const VarnEnemy* enemy = GetComponent<VarnEnemy>();
    if (enemy && enemy->enemyAnimator) enemy->enemyAnimator->DoJkaraRun(jkaraIndx);
}

void VarnEnemySoldier::MoveTowardsStandPos(int RunPos) {
    // Covers a call that comes before OnStart has filled the reference.
    if (!gridWalker) gridWalker = Ref<GridWalker>(GetComponent<GridWalker>());
    // A refused walk ends here, leaving the moving animation unset.
    if (!gridWalker || !gridWalker->MoveToPos(RunPos, [this] { OnStandPosReached(); })) return;
    const VarnEnemy* enemy = GetComponent<VarnEnemy>();
    if (enemy && enemy->enemyAnimator) enemy->enemyAnimator->SetMoving(true);  // he runs off
}

void VarnEnemySoldier::OnStandPosReached() {
    Destroy(GetGameObject());
}

}  // namespace varn
