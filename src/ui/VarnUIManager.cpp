#include "ui/VarnUIManager.h"

#include <string>

#include "flow/GameManager.h"
#include "flow/VarnLevelManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnUIManager>("VarnUIManager");
constexpr float kFadeRate = 1.6f;    // backdrop alpha per second
constexpr float kFadeTarget = 0.6f;  // the level-end fade stops once past this alpha
}  // namespace

void VarnUIManager::OnCreate() {
    Instance = Ref<VarnUIManager>(this);
}

void VarnUIManager::Describe(Fields& f) {
    f.Field("homeScreenObj", homeScreenObj);
    f.Field("scrollObj", scrollObj);
    f.Field("uiBackGreen", uiBackGreen);
    f.Field("CoinText", CoinText);
    f.Field("uiBackSimple", uiBackSimple);
    f.Field("exitArrow", exitArrow);
    f.Field("lowHealth", lowHealth);
    f.Field("_moveStick", _moveStick);
    f.Method("SetHomeScreen", std::function<void(bool)>([this](bool v) { SetHomeScreen(v); }));
    f.Method("OnMenuPressed", [this] { OnMenuPressed(); });
    f.Method("StartMission", std::function<void(int)>([this](int level) { StartMission(level); }));
}

void VarnUIManager::OnStart() {
    lvlMgr = Ref<VarnLevelManager>(VarnLevelManager::Instance());
    SetExitArrow(false);
    SetLowHealth(false);
    if (const GameManager* game = GameManager::Instance()) SetCoins(game->Coins());
}

VarnLevelManager* VarnUIManager::LevelManager() {
    if (!lvlMgr) lvlMgr = Ref<VarnLevelManager>(VarnLevelManager::Instance());
    if (!lvlMgr) Log::Error(DebugName() + ": no VarnLevelManager in the scene");
    return lvlMgr.Get();
}

void VarnUIManager::Show(const Ref<GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

void VarnUIManager::SetHomeScreen(bool show) {
    Show(homeScreenObj, show);
    SetScrollPanel(!show);
}

void VarnUIManager::SetScrollPanel(bool show) {
    Show(scrollObj, show);
    Show(uiBackGreen, show);
}

void VarnUIManager::OnMenuPressed() {
    Show(scrollObj, true);
}

void VarnUIManager::StartMission(int level) {
    VarnLevelManager* levels = LevelManager();
    if (!levels) return;
    if (level >= levels->TotalLevels) {
        SetScrollPanel(true);
        return;
    }
    SetScrollPanel(false);
    levels->LevelIndex = level;
    levels->LevelSubIndex = 0;
    if (GameManager* game = GameManager::Instance()) {
        game->StartGame();
    } else {
        Log::Error(DebugName() + ": no GameManager in the scene");
    }
}

// The briefing map (and the end panel it hides) come with the screens; until then a stage waits in
// its intro for whoever hands the player control.
void VarnUIManager::ShowLevelStartUI() {}

// The short restart fade comes with the briefing.
void VarnUIManager::LevelRestart() {}

void VarnUIManager::OnLevelEnd() {
    StartRoutine(LevelEndCoroutine(), "LevelEndCoroutine");
}

Routine VarnUIManager::LevelEndCoroutine() {
    co_await NextFrame();
    SetExitArrow(false);
    const Color start = uiBackSimple ? uiBackSimple->color : Color::Clear();
    if (uiBackSimple) uiBackSimple->raycastTarget = true;
    float f = 0;
    while (f <= kFadeTarget) {
        if (uiBackSimple) uiBackSimple->color = {start.r, start.g, start.b, f};
        co_await NextFrame();
        f += GetTime().deltaTime * kFadeRate;
    }
    VarnLevelManager* levels = LevelManager();
    if (!levels) co_return;
    // Over: the end-of-mission panel, which comes with the screens, takes the player on from here.
    if (!levels->IsLevelEnd()) levels->StartLevel();
}

void VarnUIManager::SetCoins(int value) {
    if (CoinText) CoinText->text = std::to_string(value);
}

void VarnUIManager::SetExitArrow(bool show) {
    Show(exitArrow, show);
}

void VarnUIManager::SetLowHealth(bool show) {
    Show(lowHealth, show);
}

Vector3 VarnUIManager::MoveDir() const {
    if (!ControlsActive || !_moveStick) return Vector3::Zero();
    const Vector2 axes = _moveStick->Axes();
    return {axes.x, 0, axes.y};
}

}  // namespace varn
