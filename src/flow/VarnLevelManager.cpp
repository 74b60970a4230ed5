#include "flow/VarnLevelManager.h"

#include <stdexcept>

#include "audio/SoundManger.h"
#include "battlefield/VarnGroundManager.h"
#include "combat/VarnEnemyGeneral.h"
#include "combat/VarnEnemyManager.h"
#include "combat/VarnPlayer.h"
#include "data/VarnLevels.h"
#include "flow/GameManager.h"
#include "flow/VarnLevelExitGate.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/store/PrefsStore.h"
#include "services/AnalyticsManager.h"
#include "ui/MessagePanelUI.h"
#include "ui/SaveMePanel.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnLevelManager>("VarnLevelManager");

// A manager the stage cannot go on without; its absence is a broken scene.
template <class T>
T& Required(T* manager, const char* name) {
    if (!manager) throw std::runtime_error(std::string("no ") + name + " in the scene");
    return *manager;
}

VarnPlayer* Player() {
    return VarnPlayer::Instance();
}
bool PlayerDead() {
    return Player() && Player()->IsDead();
}

}  // namespace

void VarnLevelManager::Describe(Fields& f) {
    f.Field("LevelIndex", LevelIndex);
    f.Field("LevelSubIndex", LevelSubIndex);
    f.Field("TotalLevels", TotalLevels);
    f.Field("LevelStartPos", LevelStartPos);
    f.Field("playerPrefab", playerPrefab);
    f.Method("UnlockNextLevel", [this] { UnlockNextLevel(); });
}

int VarnLevelManager::UnlockedLevels() const {
    return Engine().Prefs().GetInt(UNLOCKEDLEVELS, 0);
}

// The check and the write are one change in the store, so two games cannot skip a mission.
void VarnLevelManager::SetUnlockedLevels(int value) {
    if (value >= TotalLevels) return;
    Engine().Prefs().Update(UNLOCKEDLEVELS, 0, [value](int stored) -> std::optional<int> {
        if (value != stored + 1) return std::nullopt;
        return value;
    });
}

void VarnLevelManager::UnlockNextLevel() {
    SetUnlockedLevels(LevelIndex + 1);
}

bool VarnLevelManager::IsLevelEnd() const {
    return LevelSubIndex > levelSize - 1 || PlayerDead();
}

void VarnLevelManager::StartMission() {
    StartRoutine(StartLevelCoroutine(), "StartLevelCoroutine");
    if (playerInstance) Destroy(playerInstance->GetGameObject());
    playerInstance.Reset();
    if (!playerPrefab) {
        Log::Error(DebugName() + ": playerPrefab is not set; the mission has no player");
        return;
    }
    // Created now, so the new player is the registered one when the stage-start routine resumes.
    GameObject* player = GetScene().Instantiate(*playerPrefab);
    playerInstance = Ref<VarnPlayer>(player->GetComponent<VarnPlayer>());
    if (!playerInstance) Log::Error(DebugName() + ": playerPrefab " + player->name + " has no VarnPlayer");
}

void VarnLevelManager::TraceStageEnd(const char* result) {
    const VarnLevelManager* levels = Instance();
    if (!levels || !levels->Engine().Trace().On()) return;
    const GameManager* game = GameManager::Instance();
    levels->Engine().Trace().Emit("stage_end", {{"mission", levels->LevelIndex},
                                                {"stage", levels->LevelSubIndex},
                                                {"result", result},
                                                {"coins", game ? game->Coins() : 0}});
}

void VarnLevelManager::StartLevel() {
    StartRoutine(StartLevelCoroutine(), "StartLevelCoroutine");
}

Routine VarnLevelManager::StartLevelCoroutine() {
    co_await NextFrame();
    if (!BuildStage()) co_return;
    // Its pictures are made now, in the briefing, rather than on first sight in the fight.
    GetScene().PrepareSystems();
    LevelEnemiesDead = false;
    ResetExitGate();
    Required(Player(), "VarnPlayer").LevelReset();
    // The player has no control until the briefing hands it over.
    if (VarnUIManager::Instance) VarnUIManager::Instance->ControlsActive = false;
    Engine().Trace().Emit("stage_start", {{"mission", LevelIndex}, {"stage", LevelSubIndex}});
    Required(VarnUIManager::Instance.Get(), "VarnUIManager").ShowLevelStartUI();
}

// A scene without its managers is a broken scene, whose error ends the routine; what goes wrong
// while building from the stage's record ends the mission on the error panel.
bool VarnLevelManager::BuildStage() {
    VarnGroundManager& ground = Required(VarnGroundManager::Instance(), "VarnGroundManager");
    VarnEnemyManager& enemies = Required(VarnEnemyManager::Instance(), "VarnEnemyManager");
    try {
        ground.SetLevelGround();
        enemies.CreateLevelEnemies();
        return true;
    } catch (const std::exception& e) {
        OnStageBuildFailed(e.what());
        return false;
    }
}

// The player is not left on a half-built field: the mission ends and the error panel leads home.
void VarnLevelManager::OnStageBuildFailed(const std::string& message) {
    const std::string where = "mission " + std::to_string(LevelIndex) + " stage " +
                              std::to_string(LevelSubIndex) + " (record " + std::to_string(FileIndex()) +
                              " of " + VarnLevels::GameFile().string() + ")";
    Log::Error("The stage of " + where + " cannot be built: " + message);
    Engine().Trace().Emit("content_error", {{"mission", LevelIndex},
                                            {"stage", LevelSubIndex},
                                            {"record", FileIndex()},
                                            {"message", where + ": " + message}});
    if (GameManager* game = GameManager::Instance()) game->EndGame(false);
    if (MessagePanelUI* panel = MessagePanelUI::Instance()) {
        panel->ShowError(message);
    } else if (VarnUIManager::Instance) {
        VarnUIManager::Instance->ReturnHome();
    }
}

void VarnLevelManager::EndMission(bool showEndPanel) {
    EndLevel(showEndPanel);
}

void VarnLevelManager::EndLevel(bool showEndPanel) {
    if (VarnUIManager::Instance) VarnUIManager::Instance->ControlsActive = false;
    if (VarnEnemyManager* enemies = VarnEnemyManager::Instance()) enemies->StopAllRoutines();
    if (SoundManger* music = SoundManger::Instance()) music->PlayBGMusic(true);
    if (!showEndPanel) {
        // Quitting: the battlefield stays until the next stage start replaces it.
        TraceStageEnd("quit");
        if (VarnPlayer* player = Player()) Destroy(player->GetGameObject());
        if (VarnEnemyManager* enemies = VarnEnemyManager::Instance()) enemies->ClearLevelEnemies();
        return;
    }
    if (!PlayerDead()) {
        WinStage();
    } else if (SaveMePanel* saveMe = SaveMePanel::Instance(); saveMe && saveMe->IsSavingPossible()) {
        saveMe->SetSaveMePanel(true);
        return;
    } else {
        TraceStageEnd("died");
    }
    Required(VarnUIManager::Instance.Get(), "VarnUIManager").OnLevelEnd();
}

std::string VarnLevelManager::StageEventName(int mission, int stage) {
    return "Lvl" + std::to_string(mission) + "_" + std::to_string(stage);
}

void VarnLevelManager::WinStage() {
    TraceStageEnd("won");
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->ShootEvent(StageEventName(LevelIndex, LevelSubIndex));
    }
    ++LevelSubIndex;
}

void VarnLevelManager::ReSetLevel() {
    Required(Player(), "VarnPlayer").Reset();
    Required(VarnEnemyManager::Instance(), "VarnEnemyManager").StartFight();
    Required(VarnUIManager::Instance.Get(), "VarnUIManager").LevelRestart();
}

void VarnLevelManager::OnLevelEnemiesDead() {
    if (IsArmyGenFghtLvl()) {
        Required(GameManager::Instance(), "GameManager").EndGame(true);
        return;
    }
    LevelEnemiesDead = true;
    VarnEnemyManager* enemies = VarnEnemyManager::Instance();
    VarnEnemyGeneral* general = enemies ? enemies->armyGenInstance.Get() : nullptr;
    if (general) {
        general->MoveTowardsEscapePos();
    } else {
        // No general left to run off (he was destroyed): open the gate as his escape would.
        OnArmyGenEscape();
    }
}

void VarnLevelManager::OnArmyGenEscape() {
    Required(VarnLevelExitGate::Instance(), "VarnLevelExitGate").SetExitGate(true);
    if (!LevelEnemiesDead) {
        // The general ran off while soldiers still fight: the gate only flashes open.
        CallLater(0.5, "ResetExitGate", [this] { ResetExitGate(); });
        return;
    }
    exitGateRoutine = StartRoutine(SetExitArrowRoutine(), "SetExitArrowRoutine");
}

void VarnLevelManager::ResetExitGate() {
    if (LevelEnemiesDead) return;
    Required(VarnLevelExitGate::Instance(), "VarnLevelExitGate").SetExitGate(false);
}

Routine VarnLevelManager::SetExitArrowRoutine() {
    co_await NextFrame();
    const bool veryFirstStage = LevelIndex == 0 && LevelSubIndex == 0;
    co_await Seconds(veryFirstStage ? 1.0 : 10.0);
    VarnLevelExitGate* gate = VarnLevelExitGate::Instance();
    if (gate && !gate->GateEntered() && VarnUIManager::Instance) {
        Engine().Trace().Emit("exit_arrow", {{"shown", true}});
        VarnUIManager::Instance->SetExitArrow(true);
    }
}

void VarnLevelManager::OnExitGateEntered() {
    EndLevel(true);
    if (VarnUIManager::Instance) VarnUIManager::Instance->ControlsActive = false;
    if (exitGateRoutine) {
        RoutineHandle running = exitGateRoutine;  // the kept handle stays as it was
        StopRoutine(running);
    }
}

}  // namespace varn
