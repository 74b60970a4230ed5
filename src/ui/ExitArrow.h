// The HUD arrow that points the player to the open exit gate: it follows the gate's place on
// screen across, and never rises above 90 units below the top of its parent.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace varn {

class UIRect;

class ExitArrow : public Component {
public:
    static constexpr float ShiftX = -10;
    static constexpr float HighestY = -90;

    Ref<Transform> ExitGate;  // authored

    void OnStart() override;
    void OnUpdate() override;
    void Describe(Fields& f) override;

private:
    Ref<UIRect> rectTransform;
};

}  // namespace varn
