// The stage's enemy side. For now it holds what the mission flow needs of it: the soldiers' parent
// emptied at each stage build and on quitting, the current general, and the firing flag that a
// fight (re)start sets.
#pragma once

#include "data/Singleton.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace varn {

class VarnEnemyGeneral;

class VarnEnemyManager : public Singleton<VarnEnemyManager> {
public:
    Ref<Transform> soldierParent;  // authored: parent of the stage's soldiers and boss
    Ref<VarnEnemyGeneral> armyGenInstance;
    static constexpr int DefaultExitGatePos = 1076;  // column 10, row 76
    int ExitGatePos = DefaultExitGatePos;            // the cell the general escapes to
    bool firing = true;                              // whether the enemies may fire this moment

    void Describe(Fields& f) override;

    // Replaces the previous stage's soldiers; no fight starts yet.
    void CreateLevelEnemies();
    void ClearLevelsoldiers();
    // Destroys the stage's soldiers and the general.
    void ClearLevelEnemies();
    void StartFight();
};

}  // namespace varn
