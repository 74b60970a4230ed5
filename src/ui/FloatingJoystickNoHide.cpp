/*
 * Adds a moving base to Joystick, which still does the touch handling. OnStart records the resting
 * place, a press moves the base, and release or disabling puts it back.
 */
#include "ui/FloatingJoystickNoHide.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/UIRect.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<FloatingJoystickNoHide>("FloatingJoystickNoHide");
}

void FloatingJoystickNoHide::OnStart() {
    Joystick::OnStart();
    if (background) _startPos = background->anchoredPosition;
}

// A second finger does not take the stick, so it does not move the base either.
void FloatingJoystickNoHide::OnPointerDown(const PointerEvent& e) {
    if (background && !Touched()) background->anchoredPosition = ScreenPointToAnchoredPosition(e.position);
    Joystick::OnPointerDown(e);
}

void FloatingJoystickNoHide::OnPointerUp(const PointerEvent& e) {
    // The base class goes first, so Touched() tells whether a finger still holds the stick.
    Joystick::OnPointerUp(e);
    if (!Touched()) ReturnBase();
}

void FloatingJoystickNoHide::OnDisable() {
    Joystick::OnDisable();
    ReturnBase();
}

void FloatingJoystickNoHide::ReturnBase() {
    // Before OnStart has run, _startPos does not yet hold the resting place.
    if (background && Started()) background->anchoredPosition = _startPos;
}

}  // namespace varn
