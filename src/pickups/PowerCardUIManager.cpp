/*
 * Indexes the card slots under CardsHolder by code at start and routes the effects manager's calls
 * through that index: a collected card's flight aims at its slot, its landing refreshes the slot,
 * and the end of an effect gives the button back. For a code with no slot these calls do nothing,
 * except that a flight then aims at (0, 0). The keys do not use the index; they go by child
 * position and click the button found there.
 */
#include "pickups/PowerCardUIManager.h"

#include <string>

#include "flow/GameManager.h"
#include "pickups/PowerCardFlyUI.h"
#include "pickups/PowerCardUI.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/GameInput.h"
#include "platform/ui/UIRect.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<PowerCardUIManager>("PowerCardUIManager");
constexpr InputButton kCardKeys[] = {InputButton::Card1, InputButton::Card2, InputButton::Card3};
}  // namespace

void PowerCardUIManager::Describe(Fields& f) {
    f.Field("CardsHolder", CardsHolder);
    f.Field("powerCardFlyUI", powerCardFlyUI);
}

// A second slot with a code already taken is left out, with an error naming both.
void PowerCardUIManager::OnStart() {
    if (!CardsHolder) return;
    for (const Transform* child : CardsHolder->Children()) {
        PowerCardUI* slot = child->gameObject->GetComponent<PowerCardUI>();
        if (!slot) continue;
        // When the code is taken, emplace leaves the first slot in the map and returns its entry,
        // so the error can name both.
        const auto [at, added] = powerCardUIs.emplace(slot->Code, Ref<PowerCardUI>(slot));
        if (!added) {
            Log::Error(DebugName() + ": slots " + at->second->GetGameObject()->Path() + " and " +
                       child->gameObject->Path() + " both have code " + std::to_string(slot->Code) +
                       "; the second is not used");
        }
    }
}

PowerCardUI* PowerCardUIManager::Slot(int code) const {
    const auto it = powerCardUIs.find(code);
    return it == powerCardUIs.end() ? nullptr : it->second.Get();
}

void PowerCardUIManager::AddCard(int code) {
    if (PowerCardUI* slot = Slot(code)) slot->OnCardAdded();
}

void PowerCardUIManager::ActivateCard(int code) {
    if (PowerCardUI* slot = Slot(code)) slot->ActivateButton(true);
}

Vector2 PowerCardUIManager::GetUILoc(int code) const {
    const PowerCardUI* slot = Slot(code);
    const UIRect* rect = slot ? slot->GetComponent<UIRect>() : nullptr;
    return rect ? rect->Position() : Vector2{};
}

void PowerCardUIManager::SetPowerCardFly(int code, Vector3 loc) {
    if (!powerCardFlyUI) {
        Log::Error(DebugName() + ": field powerCardFlyUI is not set");
        return;
    }
    const Vector2 ui = GetUILoc(code);
    powerCardFlyUI->FlyToUI(code, loc, {ui.x, ui.y, 0});
}

// Keys 1 to 3 press the slots in the bar's order, as a finger would, while the fight is on.
void PowerCardUIManager::OnUpdate() {
    // The bound is the length of kCardKeys; another key needs both changed.
    for (int i = 0; i < 3; ++i) {
        if (Engine().Input().WasPressed(kCardKeys[i])) PlayFromKey(i);
    }
}

// The player has control (the stick moves him), the mission is on and the game is not paused.
bool PowerCardUIManager::CardsPlayable() {
    const GameManager* game = GameManager::Instance();
    const VarnUIManager* ui = VarnUIManager::Instance.Get();
    if (!game || !game->GameLive() || !ui || !ui->ControlsActive) return false;
    // A time scale of 0 counts as paused; slow motion at 0.5 still lets cards be played.
    return game->GetScene().time.timeScale > 0;
}

// The child's place decides, not its code, and children without a Button are counted too. With two
// children under the holder, index 2 is out of range and the third key does nothing.
void PowerCardUIManager::PlayFromKey(int slotIndex) {
    if (!CardsHolder || !CardsPlayable()) return;
    if (static_cast<size_t>(slotIndex) >= CardsHolder->ChildCount()) return;
    GameObject* slotObject = CardsHolder->GetChild(static_cast<size_t>(slotIndex))->gameObject;
    if (Button* button = slotObject->GetComponent<Button>(); button && slotObject->ActiveInHierarchy())
        button->Click();
}

}  // namespace varn
