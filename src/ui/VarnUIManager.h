// The screen layer: home screen and mission map, starting a chosen mission, the stage's opening and
// the level-end fade that leads to the next stage or the end of the mission, and the HUD's coin
// counter, exit arrow and the switch that lets the controls move the player.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"

namespace varn {

class VarnLevelManager;

class VarnUIManager : public Component {
public:
    // The manager created last; null once it is destroyed.
    static inline Ref<VarnUIManager> Instance;

    // Authored.
    Ref<GameObject> homeScreenObj;
    Ref<GameObject> scrollObj;  // the mission map panel
    Ref<GameObject> uiBackGreen;
    Ref<Text> CoinText;
    Ref<Image> uiBackSimple;  // the backdrop that the level-end fade darkens
    Ref<GameObject> exitArrow;
    Ref<GameObject> lowHealth;
    Ref<Joystick> _moveStick;  // the movement stick

    bool ControlsActive = true;  // whether the stick moves the player

    void OnCreate() override;
    void OnStart() override;
    void Describe(Fields& f) override;

    void SetHomeScreen(bool show);
    void SetScrollPanel(bool show);
    void OnMenuPressed();
    // Starts mission `level`, or shows the mission map for an index past the last mission.
    void StartMission(int level);
    void ShowLevelStartUI();
    void LevelRestart();
    void OnLevelEnd();
    Routine LevelEndCoroutine();
    void SetCoins(int value);
    void SetExitArrow(bool show);
    void SetLowHealth(bool show);
    // The stick as (horizontal, 0, vertical) in world axes; zero while the controls are off.
    Vector3 MoveDir() const;

private:
    VarnLevelManager* LevelManager();
    static void Show(const Ref<GameObject>& object, bool show);

    Ref<VarnLevelManager> lvlMgr;
};

}  // namespace varn
