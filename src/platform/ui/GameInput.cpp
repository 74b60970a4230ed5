#include "platform/ui/GameInput.h"

#include <array>

namespace varn {

namespace {
struct State {
    Vector2 keyboard;
    Vector2 gamepad;
    bool gamepadInUse = false;
    std::array<bool, static_cast<size_t>(InputButton::Count)> pressed{};
};
State& Current() {
    static State state;
    return state;
}
Vector2 ClampAxes(Vector2 v) {
    return {math::Clamp(v.x, -1, 1), math::Clamp(v.y, -1, 1)};
}
}  // namespace

void GameInput::SetKeyboardAxes(Vector2 axes) {
    Current().keyboard = ClampAxes(axes);
}
void GameInput::SetGamepadAxes(Vector2 axes) {
    Current().gamepad = ClampAxes(axes);
}

Vector2 GameInput::MoveAxes() {
    const State& s = Current();
    if (s.keyboard.x != 0 || s.keyboard.y != 0) return s.keyboard;
    return s.gamepad;
}

bool GameInput::GamepadInUse() {
    return Current().gamepadInUse;
}
void GameInput::SetGamepadInUse(bool inUse) {
    Current().gamepadInUse = inUse;
}

void GameInput::Press(InputButton button) {
    Current().pressed[static_cast<size_t>(button)] = true;
}
bool GameInput::WasPressed(InputButton button) {
    return Current().pressed[static_cast<size_t>(button)];
}
void GameInput::EndFrame() {
    Current().pressed.fill(false);
}
void GameInput::Reset() {
    Current() = State{};
}

}  // namespace varn
