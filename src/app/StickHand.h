// The autopilot's thumb on the movement stick: it presses in the stick's area, drags towards the
// wanted direction and lets go, as a finger would; without a stick it can touch it uses the keys.
#pragma once

#include <optional>

#include "platform/core/Math.h"

namespace varn {

class Joystick;
class SimInput;
class UIEventSystem;

class StickHand {
public:
    static constexpr int kFinger = 0;
    static constexpr float kReach = 0.9f;     // of the base's radius: a firm push, short of the rim
    static constexpr float kTurnDegrees = 8;  // a smaller change of direction is not worth a move

    // Push towards direction (stick axes: right, up; only its direction counts), or let go for a
    // zero one. The events go to input for the coming frame.
    void Steer(Vector2 direction, Joystick* stick, const UIEventSystem& ui, SimInput& input);
    void Release(SimInput& input);
    bool Holding() const { return down; }
    Vector2 Direction() const { return current; }

private:
    std::optional<Vector2> PressPoint(const Joystick& stick, const UIEventSystem& ui) const;
    void Queue(SimInput& input, int kind, Vector2 at);

    bool down = false;
    bool onKeys = false;
    Vector2 pressedAt;
    float radius = 0;
    Vector2 current;
    Vector2 lastPoint;
};

}  // namespace varn
