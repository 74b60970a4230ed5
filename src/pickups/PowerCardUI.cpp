#include "pickups/PowerCardUI.h"

#include <string>

#include "audio/LocalSoundPlayer.h"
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
    if (!GetComponent<Button>()) gameObject->AddComponent<Button>();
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

void PowerCardUI::Refresh() {
    const int stock = Stock();
    if (Count) Count->text = std::to_string(stock);
    if (btn) btn->interactable = stock > 0;
}

void PowerCardUI::OnButtonPressed() {
    if (LocalSoundPlayer* sounds = LocalSoundPlayer::Instance()) sounds->PlayButtonClickSound();
    VarnEffectsManager* effects = VarnEffectsManager::Instance();
    if (!effects) Log::Error(DebugName() + ": no VarnEffectsManager in the scene");
    const bool played = effects && effects->OnPowerCardBtnPressed(Code);
    Refresh();
    // The button comes back when the card's effect is over; a card not played stays as it was.
    if (played) ActivateButton(false);
}

void PowerCardUI::ActivateButton(bool value) {
    if (btn) btn->interactable = value && Stock() > 0;
}

void PowerCardUI::OnCardAdded() {
    if (animator) animator->Play("AddEffect", 0, 0);
    Refresh();
}

}  // namespace varn
