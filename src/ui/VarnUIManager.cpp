/*
 * Switches the game's screens and drives the HUD. StartMission stores the mission and stage in
 * VarnLevelManager and then starts the game; ShowLevelStartUI and LevelRestart pass the opening on
 * to StartLevelUI; OnLevelEnd runs a fade that leads either to the next stage or to EndLevelUI.
 * ControlsActive gates MoveDir, and through it the stick's glow, so one flag turns off both. Unset
 * scene objects are mostly skipped quietly, while those a mission cannot go on without are logged.
 */
#include "ui/VarnUIManager.h"

#include <cmath>
#include <cstring>
#include <string>

#include "flow/GameManager.h"
#include "flow/VarnLevelManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "ui/EndLevelUI.h"
#include "ui/ExitArrow.h"
#include "ui/StartLevelUI.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnUIManager>("VarnUIManager");

// Compares bytes, not values: 0 and -0 count as different, and a NaN matches the same NaN. T must
// have no padding, whose bytes could differ between equal values.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void VarnUIManager::OnCreate() {
    Instance = Ref<VarnUIManager>(this);
}

void VarnUIManager::Describe(Fields& f) {
    f.Field("homeScreenObj", homeScreenObj);
    f.Field("scrollObj", scrollObj);
    f.Field("_moveStick", _moveStick);
    f.Field("joystickGlow", joystickGlow);
    f.Field("HealthBarParent", HealthBarParent);
    f.Field("startLevelUI", startLevelUI);
    f.Field("CoinText", CoinText);
    f.Field("uiBackSimple", uiBackSimple);
    f.Field("uiBackGreen", uiBackGreen);
    f.Field("exitArrow", exitArrow);
    f.Field("lowHealth", lowHealth);
    f.Field("ControlsActive", ControlsActive);
    f.Method("SetHomeScreen", [this](bool v) { SetHomeScreen(v); });
    f.Method("OnMenuPressed", [this] { OnMenuPressed(); });
    f.Method("StartMission", [this](int level) { StartMission(level); });
}

void VarnUIManager::OnStart() {
    lvlMgr = Ref<VarnLevelManager>(VarnLevelManager::Instance());
    SetExitArrow(false);
    SetLowHealth(false);
    if (const GameManager* game = GameManager::Instance()) SetCoins(game->Coins());
}

VarnLevelManager* VarnUIManager::LevelManager() {
    // Looked up again while the reference is empty, so a manager that was absent at OnStart is
    // still found later.
    if (!lvlMgr) lvlMgr = Ref<VarnLevelManager>(VarnLevelManager::Instance());
    if (!lvlMgr) Log::Error(DebugName() + ": no VarnLevelManager in the scene");
    return lvlMgr.Get();
}

void VarnUIManager::Show(const Ref<GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

// Home screen and map are opposites here: showing one hides the other, and the green backdrop goes
// with the map.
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

void VarnUIManager::ReturnHome() {
    // Undoes what LevelEndCoroutine does to the backdrop, its alpha and its raycastTarget, which
    // would otherwise stay over the home screen.
    if (uiBackSimple) {
        uiBackSimple->color.a = 0;
        uiBackSimple->raycastTarget = false;
    }
    SetExitArrow(false);
    SetLowHealth(false);
    ControlsActive = false;
    SetHomeScreen(true);
}

void VarnUIManager::StartMission(int level) {
    VarnLevelManager* levels = LevelManager();
    if (!levels) return;
    // Missions count from 0, so with 10 of them index 10 is the first to bring up the map instead.
    if (level >= levels->TotalLevels) {
        SetScrollPanel(true);
        return;
    }
    SetScrollPanel(false);
    // Both are set before StartGame, because the stage's opening reads them to choose the map, the
    // route and the pin.
    levels->LevelIndex = level;
    levels->LevelSubIndex = 0;
    if (GameManager* game = GameManager::Instance()) {
        game->StartGame();
    } else {
        Log::Error(DebugName() + ": no GameManager in the scene");
    }
}

void VarnUIManager::ShowLevelStartUI() {
    if (EndLevelUI* end = EndLevelUI::Instance()) end->SetLevelEndUI(false);
    if (!startLevelUI) {
        Log::Error(DebugName() + ": field startLevelUI is not set; the stage cannot open");
        return;
    }
    startLevelUI->LevelStartEffects();
}

void VarnUIManager::LevelRestart() {
    if (!startLevelUI) {
        Log::Error(DebugName() + ": field startLevelUI is not set; the restart fade cannot run");
        return;
    }
    startLevelUI->LevelReStartEffects();
}

void VarnUIManager::OnLevelEnd() {
    StartRoutine(LevelEndCoroutine(), "LevelEndCoroutine");
}

Routine VarnUIManager::LevelEndCoroutine() {
    co_await NextFrame();
    SetExitArrow(false);
    const Color start = uiBackSimple ? uiBackSimple->color : Color::Clear();
    if (uiBackSimple) uiBackSimple->raycastTarget = true;
    float f = 0;
    // Starts from alpha 0 whatever the backdrop had, and reaches 0.6 in 0.6 / 1.6 = 0.375 seconds.
    // Only then is the next stage or the end screen opened.
    while (f <= FadeTarget) {
        if (uiBackSimple) uiBackSimple->color = {start.r, start.g, start.b, f};
        co_await NextFrame();
        f += GetTime().deltaTime * FadeRate;
    }
    VarnLevelManager* levels = LevelManager();
    if (!levels) co_return;
    if (levels->IsLevelEnd()) {
        if (EndLevelUI* end = EndLevelUI::Instance()) {
            end->SetLevelEndUI(true);
        } else {
            Log::Error(DebugName() + ": no EndLevelUI in the scene; the mission cannot close");
        }
    } else {
        levels->StartLevel();
    }
}

void VarnUIManager::SetCoins(int value) {
    if (CoinText) CoinText->text = std::to_string(value);
}

void VarnUIManager::SetExitArrow(bool show) {
    if (exitArrow) exitArrow->GetGameObject()->SetActive(show);
}

void VarnUIManager::SetLowHealth(bool show) {
    Show(lowHealth, show);
}

Vector3 VarnUIManager::MoveDir() const {
    // Checked before the stick is read, so a stick still held when the controls go off gives no
    // movement.
    if (!ControlsActive) return {};
    const Vector2 axes = _moveStick ? _moveStick->Axes() : Vector2{};
    return {axes.x, 0, axes.y};
}

void VarnUIManager::OnLateUpdate() {
    UpdateStickGlow();
}

void VarnUIManager::UpdateStickGlow() {
    if (!joystickGlow) return;
    const Vector3 d = MoveDir();
    GameObject& glow = *joystickGlow->GetGameObject();
    const bool lit = d.x != 0 || d.z != 0;
    Transform& turned = *joystickGlow->GetTransform();
    // A stick held still leaves the glow as it was turned (to the bit: a signed zero turns it).
    const bool asTurned = SameBits(d, glowTurnedFor) && SameBits(turned.LocalRotation(), glowTurn);
    // The turn is redone when the direction changes or when something else has rotated the glow.
    // glowTurnedFor starts with a NaN, so the first real direction counts as new.
    if (lit && !asTurned) {
        // The angle runs anticlockwise from the right: stick up gives 90, less 45 for the picture,
        // so the glow is turned by 45 degrees.
        const float angle = std::atan2(d.z, d.x);
        turned.SetLocalRotation(Quaternion::Euler({0, 0, angle * DegreesPerRadian + GlowTurn}));
        glowTurnedFor = d;
        // Read back instead of keeping the computed value, so that the bitwise comparison next
        // frame is against what the transform really returns.
        glowTurn = turned.LocalRotation();
    }
    // SetActive is called only on a change, not every frame.
    if (glow.ActiveSelf() != lit) glow.SetActive(lit);
}

}  // namespace varn
