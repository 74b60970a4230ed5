// The continue panel offered when the player dies: for four seconds, with a stopwatch hand turning
// once, the player may pay 50 coins or watch a rewarded advert to go on in the same stage; when the
// time runs out the mission fails. An advert closed without its reward gives a fresh four seconds.
#pragma once

#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace varn {

class Button;
class Text;
class UIRect;

class SaveMePanel : public Singleton<SaveMePanel> {
public:
    static constexpr float timeGap = 4.0f;  // seconds of the offer
    static constexpr int SaveCost = 50;
    static constexpr double OpenDelay = 0.8;
    static constexpr float DarkenRate = 1.6f;  // backdrop alpha per second
    static constexpr float DarkAlpha = 0.7f;
    static constexpr float HandDegreesPerSecond = -90;  // one clockwise turn over the offer

    // Authored.
    Ref<GameObject> saveMeObjects;  // the panel's root
    Ref<UIRect> watchHandle;
    Ref<Button> coinsPayBtn;
    Ref<Text> coinstext;
    Ref<Button> watchAdBtn;

    void OnStart() override;
    void Describe(Fields& f) override;

    bool AreCoinsEnough() const;
    bool IsSavingPossible() const;
    // Opens the panel when a continue can be paid; it never hides it.
    void SetSaveMePanel(bool show);
    void OnAdButtonPressed();
    void OnCoinsPayButtonPressed();
    void ResumeGame(bool rewarded);

    Routine panelWait();
    Routine countdown();
    bool Offering() const { return saveMeObjects && saveMeObjects->ActiveSelf(); }

private:
    void OnAdNotRewarded();
    void SetButtons();
};

}  // namespace varn
