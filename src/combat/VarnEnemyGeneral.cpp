#include "combat/VarnEnemyGeneral.h"

#include "battlefield/GridWalker.h"
#include "combat/VarnEnemyManager.h"
#include "flow/VarnLevelManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnEnemyGeneral>("VarnEnemyGeneral");

void ReportEscape() {
    if (VarnLevelManager* levels = VarnLevelManager::Instance()) levels->OnArmyGenEscape();
}
}  // namespace

void VarnEnemyGeneral::Describe(Fields& f) {
    f.Field("gridWalker", gridWalker);
}

void VarnEnemyGeneral::MoveTowardsEscapePos() {
    if (!gameObject->ActiveInHierarchy()) {
        ReportEscape();  // already escaped and hidden
        return;
    }
    const VarnEnemyManager* enemies = VarnEnemyManager::Instance();
    const int exitCell = enemies ? enemies->ExitGatePos : VarnEnemyManager::DefaultExitGatePos;
    if (gridWalker && gridWalker->MoveToPos(exitCell, [this] { OnEscapePosReached(); })) return;
    // With no way to the exit the stage could never be left: he slips away at once instead.
    Log::Error(DebugName() + ": cannot walk to the exit cell " + std::to_string(exitCell) +
               "; he escapes at once");
    OnEscapePosReached();
}

void VarnEnemyGeneral::OnEscapePosReached() {
    gameObject->SetActive(false);
    ReportEscape();
}

}  // namespace varn
