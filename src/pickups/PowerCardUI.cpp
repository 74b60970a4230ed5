#include "pickups/PowerCardUI.h"

#include <string>

#include "audio/LocalSoundPlayer.h"
#include "pickups/PowerCardUIManager.h"
#include "pickups/VarnEffectsManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<PowerCardUI>("PowerCardUI");
}

void PowerCardUI::Describe(Fields& f) {
    f.Field("Code", Code);
    f.Field("Count", Count);
    f.Method("OnButtonPressed", [this] { OnButtonPressed(); });
}

// A slot is a button: one is added when its object has none.
void PowerCardUI::OnCreate() {
    if (!GetComponent<Button>()) GetGameObject()->AddComponent<Button>();
}

void PowerCardUI::OnStart() {
    btn = Ref<Button>(GetComponent<Button>());
    animator = Ref<Animator>(GetComponent<Animator>());
    Refresh();
}

int PowerCardUI::Stock() const {
    const VarnEffectsManager* effects = VarnEffectsManager::Instance();
    return effects ? effects->GetPowerCardCount(Code) : 0;
}

void PowerCardUI::OnUpdate() {
    Apply();
}

void PowerCardUI::Refresh() {
    stock = Stock();
    if (Count) Count->text = std::to_string(stock);
    ready = true;
    Apply();
}

// Before the player has control (the briefing, the walk-in) and once the stage has ended, the bar
// shows its stock but nothing in it can be pressed.
void PowerCardUI::Apply() {
    if (btn) btn->interactable = ready && stock > 0 && PowerCardUIManager::CardsPlayable();
}

void PowerCardUI::OnButtonPressed() {
    if (!PowerCardUIManager::CardsPlayable()) return;
    if (LocalSoundPlayer* sounds = LocalSoundPlayer::Instance()) sounds->PlayButtonClickSound();
    VarnEffectsManager* effects = VarnEffectsManager::Instance();
    if (!effects) Log::Error(DebugName() + ": no VarnEffectsManager in the scene");
    const bool played = effects && effects->OnPowerCardBtnPressed(Code);
    Refresh();
    // The button comes back when the card's effect is over; a card not played stays as it was.
    if (played) ActivateButton(false);
}

void PowerCardUI::ActivateButton(bool value) {
    stock = Stock();
    ready = value;
    Apply();
}

void PowerCardUI::OnCardAdded() {
    if (animator) animator->Play("AddEffect", 0, 0);
    Refresh();
}

}  // namespace varn
