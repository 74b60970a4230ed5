// The power-card bar of the HUD: one slot per card, found under the cards' holder by code, and
// the one flying card that carries a collected card into its slot. Keys 1 to 3 play the slots in
// order during a fight.
#pragma once

#include <map>

#include "data/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace varn {

class PowerCardFlyUI;
class PowerCardUI;

class PowerCardUIManager : public Singleton<PowerCardUIManager> {
public:
    // Authored.
    Ref<Transform> CardsHolder;
    Ref<PowerCardFlyUI> powerCardFlyUI;

    // Whether a card may be played now: only while the player has control of a stage's fight.
    static bool CardsPlayable();

    void OnStart() override;
    void OnUpdate() override;
    void Describe(Fields& f) override;

    void AddCard(int code);
    void ActivateCard(int code);
    // The slot's place on the screen, or (0, 0) when there is no slot for the code.
    Vector2 GetUILoc(int code) const;
    void SetPowerCardFly(int code, Vector3 loc);
    PowerCardUI* Slot(int code) const;

private:
    void PlayFromKey(int slotIndex);

    std::map<int, Ref<PowerCardUI>> powerCardUIs;
};

}  // namespace varn
