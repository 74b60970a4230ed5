/*
 * Keeps one clamped move per device and picks one of them whole, without mixing axes.
 */
#include "platform/ui/GameInput.h"

namespace varn {

namespace {
Vector2 ClampAxes(Vector2 v) {
    return {math::Clamp(v.x, -1, 1), math::Clamp(v.y, -1, 1)};
}
}  // namespace

void GameInput::SetKeyboardAxes(Vector2 axes) {
    keyboard = ClampAxes(axes);
}
void GameInput::SetGamepadAxes(Vector2 axes) {
    gamepad = ClampAxes(axes);
}

Vector2 GameInput::MoveAxes() const {
    // Keyboard (1, 0) with gamepad (0, 0.5) gives (1, 0).
    if (keyboard.x != 0 || keyboard.y != 0) return keyboard;
    return gamepad;
}

}  // namespace varn
