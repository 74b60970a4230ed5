// The stage's enemy side: builds the enemies, the general or the boss from the stage's record, owns
// the roster the player aims from, runs the turn-taking fire cycle, wakes the activation groups,
// reports a cleared stage and carries out the enemies' part of the war-cry.
#pragma once

#include <array>
#include <vector>

#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace varn {

class VarnEnemy;
class VarnEnemyBoss;
class VarnEnemyGeneral;
class VarnGroundManager;
class VarnLevelManager;

class VarnEnemyManager : public Singleton<VarnEnemyManager> {
public:
    static constexpr int DefaultExitGatePos = 1076;  // column 10, row 76
    static constexpr int bossStandPos = 1026;        // column 10, row 26
    static constexpr int numJkaraFallAni = 2;        // run-off variants of the war-cry
    static constexpr int kStands = 3;
    static constexpr double kFireCycleWait = 1.4;
    static constexpr float kMinTurnWait = 0.16f;
    static constexpr float kMaxTurnWait = 0.63f;

    // Loaded per stage.
    std::vector<Ref<GameObject>> EnemyPrefabs;  // soldier templates, by the template digit
    Ref<GameObject> VarnGenPrefab;
    Ref<GameObject> VarnEnemyBossPrefab;

    // Authored.
    Ref<Transform> soldierParent;  // soldiers and the boss
    Ref<GameObject> CoinPrefab;
    Ref<GameObject> EnemyTargetPrefab;
    Ref<Transform> ArmyGenParent;
    int ArmyGenRunStartPos = 1012;
    int ExitGatePos = DefaultExitGatePos;
    std::vector<int> ArmyGenStandPos = {1029, 1052, 1073};

    std::vector<Ref<VarnEnemy>> EnemyList;      // the stage's roster, in creation order
    std::array<int, kStands> ActivateIndexs{};  // group boundaries; 0 reads as unset
    Ref<VarnEnemyGeneral> armyGenInstance;
    Ref<VarnEnemyBoss> enemyBossInstance;
    bool firing = true;

    void OnStart() override;
    void Describe(Fields& f) override;

    Transform* EnemyHolder() const { return soldierParent.Get(); }
    int EnemyCountAlive() const;
    std::vector<Ref<VarnEnemy>> GetVisibleEnemyList() const;

    void CreateLevelEnemies();
    void ClearLevelsoldiers();
    void ClearLevelEnemies();
    void ActivateEnemySoldiers(int indx);
    // Starts the fire cycle; its handle names the running cycle.
    RoutineHandle StartFight();
    void StopFight() { StopAllRoutines(); }
    void SetFiring(bool v) { firing = v; }
    Routine EnemyLoop();
    void MakeArmyGenMoveToStart();
    void MakeArmyGenEscape();
    void DoJkaraEffect();
    Routine JkaraCoroutine();
    int CalculateRunOffPosition(Vector3 pos) const;

    // The general, when his object exists and is not on its way out.
    VarnEnemyGeneral* General() const;
    // The general's fighting part, or null.
    VarnEnemy* GeneralEnemy() const;
    int StandCell(int i) const;

private:
    VarnGroundManager* Ground();
    VarnLevelManager* Levels();
    void LoadTemplates(int mission);
    void CreateSoldiers(int fileIndex);
    void CreateGeneral();
    void CreateBoss();
    void DestroyGeneral();
    Vector3 CellPosition(int cell);

    Ref<VarnLevelManager> LvlMgr;
    Ref<VarnGroundManager> grndMgr;
};

}  // namespace varn
