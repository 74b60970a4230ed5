// The mission and stage flow: which mission and stage is played, the stage-start and exit-arrow
// routines, the three events that move a stage on (enemies dead, general escaped, gate entered),
// stage ends with their outcome, and the persistent count of unlocked missions.
#pragma once

#include <string>

#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace varn {

class VarnPlayer;

class VarnLevelManager : public Singleton<VarnLevelManager> {
public:
    static constexpr const char* UNLOCKEDLEVELS = "UnlockedLevels";
    static constexpr int levelSize = 5;  // stages per mission

    int LevelIndex = 0;            // mission, from 0
    int LevelSubIndex = 0;         // stage 0..4; 5 once the last stage is won
    int TotalLevels = 3;           // authored
    Ref<Transform> LevelStartPos;  // authored: the player starts 3 units before it
    Ref<GameObject> playerPrefab;  // authored

    void Describe(Fields& f) override;

    // Highest mission that may be chosen; missions unlock one at a time, below TotalLevels.
    int UnlockedLevels() const;
    void SetUnlockedLevels(int value);
    void UnlockNextLevel();

    int FileIndex() const { return LevelIndex * levelSize + LevelSubIndex; }
    bool IsArmyGenSrtLvl() const { return LevelSubIndex == 0; }
    bool IsArmyGenFghtLvl() const { return LevelSubIndex == 4; }
    // The mission is over: its last stage is won, or the player is dead.
    bool IsLevelEnd() const;
    bool LevelEnemiesAreDead() const { return LevelEnemiesDead; }

    void StartMission();
    void StartLevel();
    void EndMission(bool showEndPanel);
    void EndLevel(bool showEndPanel);
    void ReSetLevel();

    void OnLevelEnemiesDead();
    void OnArmyGenEscape();
    void OnExitGateEntered();
    void ResetExitGate();

    Routine StartLevelCoroutine();
    // Tells the run's trace that the current stage ended: "won", "died" or "quit".
    static void TraceStageEnd(const char* result);
    Routine SetExitArrowRoutine();

private:
    static std::string StageEventName(int mission, int stage);
    void WinStage();
    // Builds the battlefield and the enemies from the stage's record; false when that failed.
    bool BuildStage();
    void OnStageBuildFailed(const std::string& message);

    Ref<VarnPlayer> playerInstance;
    RoutineHandle exitGateRoutine;
    bool LevelEnemiesDead = false;
};

}  // namespace varn
