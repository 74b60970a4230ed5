// The movement stick as the game uses it: always drawn, its base jumps under the finger on a press
// and goes back to its resting place on release.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/Joystick.h"

namespace varn {

class FloatingJoystickNoHide : public Joystick {
public:
    void OnStart() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

    Vector2 StartPos() const { return _startPos; }

private:
    void ReturnBase();

    Vector2 _startPos;
};

}  // namespace varn
