// The on-screen stick: a finger pressed in its area and dragged away from the base's centre gives
// two axes in -1..1 (0 at rest). Keys and a gamepad feed the same axes when no finger is on it.
// A variant extends the press and release handlers and must pass them on.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace varn {

class UIRect;

class Joystick : public Component, public PointerHandler {
public:
    float handleRange = 1;  // how far the knob travels, in base radii
    float deadZone = 0;     // below this the axes read 0
    bool hideWithGamepad = false;
    Ref<UIRect> background;  // the base
    Ref<UIRect> handle;      // the knob, a child of the base

    float Horizontal() const { return Axes().x; }
    float Vertical() const { return Axes().y; }
    Vector2 Axes() const;
    bool Touched() const { return pointerId.has_value(); }
    // Whether the base should be drawn (it hides while a gamepad is in use, when asked to).
    bool ShowBase() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

    // The anchored position in the base's parent that puts the base's pivot at a screen point.
    Vector2 ScreenPointToAnchoredPosition(Vector2 screen) const;
    void Describe(Fields& f) override;

protected:
    Vector2 input;

private:
    void Release();
    std::optional<int> pointerId;  // the finger holding the stick
};

}  // namespace varn
