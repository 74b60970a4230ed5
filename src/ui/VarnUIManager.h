// The screen layer: home screen and mission map, starting a chosen mission, the stage's briefing
// and the level-end fade that leads to the next stage or the end of the mission, and the HUD: coin
// counter, low-health overlay, exit arrow, and the stick whose direction the player runs in.
#pragma once

#include <limits>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace varn {

class ExitArrow;
class StartLevelUI;
class VarnLevelManager;

class VarnUIManager : public Component {
public:
    static constexpr float DegreesPerRadian = 57.29578f;
    static constexpr float GlowTurn = -45;   // the glow picture's arc is at its top right
    static constexpr float FadeRate = 1.6f;  // backdrop alpha per second of the level-end fade
    static constexpr float FadeTarget = 0.6f;

    // The manager created last on this thread (each game runs on its own); null once it is
    // destroyed.
    static inline thread_local Ref<VarnUIManager> Instance;

    // Authored.
    Ref<GameObject> homeScreenObj;
    Ref<GameObject> scrollObj;  // the mission map panel
    Ref<Joystick> _moveStick;
    Ref<UIRect> joystickGlow;
    Ref<Transform> HealthBarParent;
    Ref<StartLevelUI> startLevelUI;
    Ref<Text> CoinText;
    Ref<Image> uiBackSimple;  // the backdrop that the level-end fade and the continue panel darken
    Ref<GameObject> uiBackGreen;
    Ref<ExitArrow> exitArrow;
    Ref<GameObject> lowHealth;

    bool ControlsActive = true;  // whether the stick moves the player

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void Describe(Fields& f) override;

    void SetHomeScreen(bool show);
    void SetScrollPanel(bool show);
    void OnMenuPressed();
    // Back to the home screen from wherever a mission broke off: the backdrop cleared, the HUD's
    // indicators off.
    void ReturnHome();
    // Starts mission `level`, or shows the mission map for an index past the last mission.
    void StartMission(int level);
    void ShowLevelStartUI();
    void LevelRestart();
    void OnLevelEnd();
    Routine LevelEndCoroutine();
    void SetCoins(int value);
    void SetExitArrow(bool show);
    void SetLowHealth(bool show);
    // The stick's direction in world axes (right is +x, up is +z); zero while the controls are
    // off.
    Vector3 MoveDir() const;
    // The glow shows, turned to the stick's direction, exactly while the stick moves the player.
    void UpdateStickGlow();

private:
    VarnLevelManager* LevelManager();
    static void Show(const Ref<GameObject>& object, bool show);

    Ref<VarnLevelManager> lvlMgr;
    // The stick direction the glow was last turned for, and the turn it got.
    Vector3 glowTurnedFor{std::numeric_limits<float>::quiet_NaN(), 0, 0};
    Quaternion glowTurn;
};

}  // namespace varn
