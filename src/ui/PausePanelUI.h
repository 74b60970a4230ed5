// The pause panel: it stops the game clock and every sound; resume goes on, menu abandons the
// mission for the mission map once the player says yes. Esc or P (or a gamepad's start) opens and closes it
// during a mission.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace varn {

class OptionsPanelUI;

class PausePanelUI : public Component {
public:
    Ref<GameObject> pauseObjects;      // authored: the panel's root
    Ref<OptionsPanelUI> optionsPanel;  // authored, optional: opened by the panel's options button

    void OnStart() override;
    void OnUpdate() override;
    void Describe(Fields& f) override;

    void SetPausePanel(bool show);
    void OnMenuButtonPressed();
    // Asks whether to leave the mission, then does (no confirmation panel: leaves at once).
    void AskToAbandon();
    void OnOptionsButtonPressed();
    bool Paused() const { return pauseObjects && pauseObjects->ActiveSelf(); }
};

}  // namespace varn
