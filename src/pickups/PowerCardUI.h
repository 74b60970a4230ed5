// One slot of the power-card bar: the card's stock, and the button that plays it (pressable only
// with a stock above 0, while no effect of the card runs, and while the player has control).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class Animator;
class Button;
class Text;

class PowerCardUI : public Component {
public:
    int Code = 90;    // authored
    Ref<Text> Count;  // authored

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void Describe(Fields& f) override;

    void Refresh();
    void OnButtonPressed();
    void ActivateButton(bool value);
    void OnCardAdded();
    Button* Btn() const { return btn.Get(); }

private:
    int Stock() const;
    void Apply();

    Ref<Button> btn;
    Ref<Animator> animator;
    int stock = 0;      // as last read
    bool ready = true;  // no effect of this card runs
};

}  // namespace varn
