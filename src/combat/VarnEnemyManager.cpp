#include "combat/VarnEnemyManager.h"

#include <vector>

#include "combat/VarnEnemyGeneral.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnEnemyManager>("VarnEnemyManager");
}  // namespace

void VarnEnemyManager::Describe(Fields& f) {
    f.Field("soldierParent", soldierParent);
    f.Field("ExitGatePos", ExitGatePos);
}

void VarnEnemyManager::CreateLevelEnemies() {
    ClearLevelsoldiers();
}

void VarnEnemyManager::ClearLevelsoldiers() {
    if (!soldierParent) return;
    const std::vector<Transform*> soldiers = soldierParent->Children();
    for (Transform* soldier : soldiers) Destroy(soldier->gameObject);
}

void VarnEnemyManager::ClearLevelEnemies() {
    ClearLevelsoldiers();
    if (armyGenInstance) Destroy(armyGenInstance->gameObject);
}

void VarnEnemyManager::StartFight() {
    firing = true;
}

}  // namespace varn
