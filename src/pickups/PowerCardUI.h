// One slot of the power-card bar: the card's stock, and the button that plays it (pressable only
// with a stock above 0 and while no effect of the card runs).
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
    void Describe(Fields& f) override;

    void Refresh();
    void OnButtonPressed();
    void ActivateButton(bool value);
    void OnCardAdded();
    Button* Btn() const { return btn.Get(); }

private:
    int Stock() const;

    Ref<Button> btn;
    Ref<Animator> animator;
};

}  // namespace varn
