// The player's keys and gamepad, as the frame's input step leaves them: the movement they give
// (which feeds the on-screen stick) and the buttons pressed this frame.
#pragma once

#include "platform/core/Math.h"

namespace varn {

enum class InputButton { Pause, Card1, Card2, Card3, Count };

class GameInput {
public:
    // Keys give -1, 0 or 1 per axis; a gamepad's stick anything in -1..1.
    static void SetKeyboardAxes(Vector2 axes);
    static void SetGamepadAxes(Vector2 axes);
    // The keyboard's move when a key is held, else the gamepad's; each axis in -1..1.
    static Vector2 MoveAxes();
    // Whether the gamepad was the last thing used (the stick may hide then).
    static bool GamepadInUse();
    static void SetGamepadInUse(bool inUse);

    static void Press(InputButton button);
    static bool WasPressed(InputButton button);
    // Called at the end of each frame: its presses are spent.
    static void EndFrame();
    // Everything back to rest (a test, or the window losing focus).
    static void Reset();
};

}  // namespace varn
