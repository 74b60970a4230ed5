/*
 * Pauses and resumes a mission by switching the panel, the scene's time scale and the audio buses
 * together in SetPausePanel. OnUpdate turns the pause key into that call, and whether the game
 * counts as paused is read from the panel root's active state, not from a separate flag. Leaving
 * for the map takes its own path, AskToAbandon and then OnMenuButtonPressed, which also ends the
 * game.
 */
#include "ui/PausePanelUI.h"

#include "flow/GameManager.h"
#include "platform/audio/AudioBuses.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/ui/GameInput.h"
#include "services/AdManager.h"
#include "ui/ConfirmPanel.h"
#include "ui/OptionsPanelUI.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<PausePanelUI>("PausePanelUI");
}

void PausePanelUI::Describe(Fields& f) {
    f.Field("pauseObjects", pauseObjects);
    f.Field("optionsPanel", optionsPanel);
    f.Method("SetPausePanel", [this](bool v) { SetPausePanel(v); });
    f.Method("OnMenuButtonPressed", [this] { OnMenuButtonPressed(); });
    f.Method("AskToAbandon", [this] { AskToAbandon(); });
    f.Method("OnOptionsButtonPressed", [this] { OnOptionsButtonPressed(); });
}

void PausePanelUI::OnStart() {
    if (pauseObjects) pauseObjects->SetActive(false);
}

// The pause key works only while a mission is played and no advert covers it; it also closes the
// panel.
void PausePanelUI::OnUpdate() {
    if (!Engine().Input().WasPressed(InputButton::Pause)) return;
    if (const AdManager* ads = AdManager::Instance(); ads && ads->AdShowing()) return;
    // Tested before GameLive, so an open panel can be closed by the key whatever state the game is
    // in.
    if (Paused()) {
        SetPausePanel(false);
    } else if (const GameManager* game = GameManager::Instance(); game && game->GameLive()) {
        SetPausePanel(true);
    }
}

void PausePanelUI::SetPausePanel(bool show) {
    if (pauseObjects) pauseObjects->SetActive(show);
    Engine().Trace().Emit("panel", {{"panel", "pause"}, {"shown", show}});
    // Options and the leave question can both be open over the pause panel. Closing them with it
    // keeps them from staying on screen over the running game.
    if (!show && optionsPanel) optionsPanel->SetOptionsPanel(false);
    if (ConfirmPanel* confirm = ConfirmPanel::Instance(); !show && confirm) confirm->OnNoPressed();
    // Any hide sets the scale back to exactly 1, not to a value remembered from before the pause.
    GetScene().time.timeScale = show ? 0.0f : 1.0f;
    AudioBuses& audio = AudioBuses::Of(GetScene());
    if (show) {
        audio.PauseAll();
    } else {
        audio.ResumeAll();
    }
}

void PausePanelUI::AskToAbandon() {
    ConfirmPanel* confirm = ConfirmPanel::Instance();
    if (!confirm) {
        OnMenuButtonPressed();
        return;
    }
    // The question is answered later, so the callback keeps a Ref and checks that the panel still
    // exists before leaving.
    const Ref<PausePanelUI> self(this);
    confirm->Ask("Leave this mission?\nThis stage is lost.", [self] {
        if (self) self->OnMenuButtonPressed();
    });
}

void PausePanelUI::OnMenuButtonPressed() {
    // The scale is still 0 when the player leaves from the pause panel. Without this line the
    // scene's clock would stay stopped on the map.
    GetScene().time.timeScale = 1;
    if (pauseObjects) pauseObjects->SetActive(false);
    Engine().Trace().Emit("panel", {{"panel", "pause"}, {"shown", false}});
    if (optionsPanel) optionsPanel->SetOptionsPanel(false);
    // The game ends before the map is brought up.
    if (GameManager* game = GameManager::Instance()) game->EndGame(false);
    if (VarnUIManager::Instance) VarnUIManager::Instance->SetScrollPanel(true);
}

void PausePanelUI::OnOptionsButtonPressed() {
    if (optionsPanel) optionsPanel->SetOptionsPanel(true);
}

}  // namespace varn
