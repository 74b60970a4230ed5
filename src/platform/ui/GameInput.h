// The player's keys and gamepad, as the frame's input step leaves them: the movement they give
// (which feeds the on-screen stick) and the buttons pressed this frame.
#pragma once

#include <array>
#include <cstddef>

#include "platform/core/Math.h"

namespace varn {

enum class InputButton { Pause, Card1, Card2, Card3, Count };

class GameInput {
public:
    // Keys give -1, 0 or 1 per axis; a gamepad's stick anything in -1..1.
    void SetKeyboardAxes(Vector2 axes);
    void SetGamepadAxes(Vector2 axes);
    // The keyboard's move when a key is held, else the gamepad's; each axis in -1..1.
    Vector2 MoveAxes() const;
    // Whether the gamepad was the last thing used (the stick may hide then).
    bool GamepadInUse() const { return gamepadInUse; }
    void SetGamepadInUse(bool inUse) { gamepadInUse = inUse; }

    void Press(InputButton button) { pressed[static_cast<size_t>(button)] = true; }
    bool WasPressed(InputButton button) const { return pressed[static_cast<size_t>(button)]; }
    // Called at the end of each frame: its presses are spent.
    void EndFrame() { pressed.fill(false); }

private:
    Vector2 keyboard;
    Vector2 gamepad;
    bool gamepadInUse = false;
    std::array<bool, static_cast<size_t>(InputButton::Count)> pressed{};
};

}  // namespace varn
