/*
 * Offers a fallen player a continue, paid for by an advert or by coins, before the stage is ended.
 * SetSaveMePanel starts panelWait, which opens the panel and darkens the backdrop, then hands over
 * to countdown; if that runs out, the stage ends. A button that goes through stops the routines
 * first, so the countdown cannot end the stage behind it. Both ways of paying end in ResumeGame,
 * and an advert without a reward starts the countdown again.
 */
#include "ui/SaveMePanel.h"

#include <string>

#include "flow/GameManager.h"
#include "flow/VarnLevelManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "services/AdManager.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<SaveMePanel>("SaveMePanel");

// Looked up afresh at each use, so no pointer is held across frames; null when there is no manager
// or no image.
Image* Backdrop() {
    return VarnUIManager::Instance ? VarnUIManager::Instance->uiBackSimple.Get() : nullptr;
}
}  // namespace

void SaveMePanel::Describe(Fields& f) {
    f.Field("saveMeObjects", saveMeObjects);
    f.Field("watchHandle", watchHandle);
    f.Field("coinsPayBtn", coinsPayBtn);
    f.Field("coinstext", coinstext);
    f.Field("watchAdBtn", watchAdBtn);
    f.Method("OnAdButtonPressed", [this] { OnAdButtonPressed(); });
    f.Method("OnCoinsPayButtonPressed", [this] { OnCoinsPayButtonPressed(); });
}

void SaveMePanel::OnStart() {
    if (saveMeObjects) saveMeObjects->SetActive(false);
    if (coinstext) coinstext->text = std::to_string(SaveCost);
    // Listens for the whole life of the panel, so the handler can be called when no offer is open
    // and has to check for that itself.
    if (AdManager* ads = AdManager::Instance()) ads->OnAdNotRewarded.Add(this, [this] { OnAdNotRewarded(); });
}

bool SaveMePanel::AreCoinsEnough() const {
    const GameManager* game = GameManager::Instance();
    return game && game->Coins() >= SaveCost;
}

bool SaveMePanel::IsSavingPossible() const {
    const AdManager* ads = AdManager::Instance();
    // Either way of paying is enough. With no advert ready and too few coins, SetSaveMePanel opens
    // nothing.
    if (ads && ads->RewardedAdReady()) return true;
    return AreCoinsEnough();
}

void SaveMePanel::SetButtons() {
    const AdManager* ads = AdManager::Instance();
    if (coinsPayBtn) coinsPayBtn->interactable = AreCoinsEnough();
    if (watchAdBtn) watchAdBtn->interactable = ads && ads->RewardedAdReady();
}

void SaveMePanel::SetSaveMePanel(bool show) {
    // Only showing is handled here; a call with false does nothing. An open offer is left alone,
    // so its countdown is not restarted.
    if (!show || Offering()) return;
    if (!IsSavingPossible()) return;
    SetButtons();
    StartRoutine(panelWait(), "panelWait");
}

Routine SaveMePanel::panelWait() {
    co_await Seconds(OpenDelay);
    if (saveMeObjects) saveMeObjects->SetActive(true);
    Engine().Trace().Emit("panel", {{"panel", "continue"}, {"shown", true}});
    if (watchHandle) watchHandle->GetTransform()->SetLocalRotation(Quaternion::Identity());
    Image* back = Backdrop();
    // The backdrop's own colour is kept and only its alpha is animated, starting from 0.
    const Color c = back ? back->color : Color::Black();
    if (back) back->raycastTarget = true;
    float f = 0;
    if (back) back->color = {c.r, c.g, c.b, f};
    co_await NextFrame();
    while (true) {
        f += GetTime().deltaTime * DarkenRate;
        // Tested before the colour is written, so the alpha that stays on the backdrop never
        // exceeds DarkAlpha.
        if (f > DarkAlpha) break;
        if (Image* b = Backdrop()) b->color = {c.r, c.g, c.b, f};
        co_await NextFrame();
    }
    co_await NextFrame();
    // The countdown starts only after the darkening, so the fade takes no time from the offer.
    co_await countdown();
}

// The offer's four seconds, the stopwatch hand turning once; then the mission fails.
Routine SaveMePanel::countdown() {
    const double startTime = GetTime().time;
    double f = startTime;
    while (f <= startTime + timeGap) {
        if (watchHandle) {
            // The angle comes from the time elapsed, not from a step per frame, so the hand keeps
            // the same pace at any frame rate.
            const float degrees = static_cast<float>(f - startTime) * HandDegreesPerSecond;
            watchHandle->GetTransform()->SetLocalRotation(Quaternion::Euler({0, 0, degrees}));
        }
        co_await NextFrame();
        f += GetTime().deltaTime;
    }
    if (saveMeObjects) saveMeObjects->SetActive(false);
    Engine().Trace().Emit("panel", {{"panel", "continue"}, {"shown", false}});
    // Reached only when the time runs out, since accepting the offer stops this routine.
    VarnLevelManager::TraceStageEnd("died");
    if (VarnUIManager::Instance) {
        VarnUIManager::Instance->OnLevelEnd();
    } else {
        Log::Error(DebugName() + ": no VarnUIManager to end the stage");
    }
}

void SaveMePanel::OnAdButtonPressed() {
    // Stopped before the advert starts, or the countdown could run out and end the stage while it
    // plays.
    StopAllRoutines();
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        Log::Error(DebugName() + ": no AdManager in the scene");
        // Goes the same way as an unrewarded advert, because the countdown has just been stopped
        // and must be started again.
        OnAdNotRewarded();
        return;
    }
    // The advert's answer comes through a callback, so the panel is held by a Ref and tested
    // before use.
    const Ref<SaveMePanel> self(this);
    ads->ShowRewardedVideoAd([self](bool reward) {
        if (self) self->ResumeGame(reward);
    });
}

// Without its reward the player is not left stuck: the offer runs again, the backdrop still dark.
void SaveMePanel::OnAdNotRewarded() {
    if (!Offering()) return;
    StopAllRoutines();
    // An advert may no longer be ready, or the coins may have changed, so both buttons are set
    // again for the new countdown.
    SetButtons();
    StartRoutine(countdown(), "countdown");
}

void SaveMePanel::OnCoinsPayButtonPressed() {
    // A true result also means that GameManager exists, which is why the pointer below is used
    // without a check.
    if (!AreCoinsEnough()) return;
    // A continue that cannot be paid for in the store is not given.
    GameManager* game = GameManager::Instance();
    if (!game->SpendCoins(SaveCost)) {
        SetButtons();
        return;
    }
    // Comes after the payment: a failed one leaves the countdown running and the offer open.
    StopAllRoutines();
    // Here false marks the continue as paid in coins in the trace event.
    ResumeGame(false);
}

// A reward that arrives after the offer has ended revives nobody.
void SaveMePanel::ResumeGame(bool rewarded) {
    if (!Offering()) return;
    StopAllRoutines();
    saveMeObjects->SetActive(false);
    Engine().Trace().Emit("panel", {{"panel", "continue"}, {"shown", false}});
    Engine().Trace().Emit("continue", {{"kind", rewarded ? "advert" : "coins"}});
    // The backdrop was made to catch presses when the offer opened; left so, it would go on
    // catching them during play.
    if (Image* back = Backdrop()) back->raycastTarget = false;
    if (GameManager* game = GameManager::Instance()) {
        game->ResetGame();
        game->RewardedAdWatched = true;
    }
}

}  // namespace varn
