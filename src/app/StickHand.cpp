/*
 * Turns a wanted direction into queued pointer or key events. The first Steer presses, on the
 * stick if PressPoint finds it reachable and otherwise on the keys, and that choice holds until
 * Release or until the stick loses its touch. Later calls send an event only when the direction
 * has turned enough. Release closes with the event that matches the mode, so down and onKeys must
 * agree with what was queued.
 */
#include "app/StickHand.h"

#include <cmath>

#include "app/SimInput.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace varn {

namespace {
bool IsWithin(const Transform* t, const Transform* ancestor) {
    for (; t; t = t->Parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

float AngleBetween(Vector2 a, Vector2 b) {
    const float la = a.Length(), lb = b.Length();
    // A zero vector has no direction; 180 makes it count as a full turn. The clamp below keeps
    // rounding from pushing the cosine past 1, where acos gives NaN.
    if (la <= 0 || lb <= 0) return 180;
    const float c = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}
}  // namespace

// The base's resting centre, where a thumb would go, when a press there reaches the stick.
std::optional<Vector2> StickHand::PressPoint(const Joystick& stick, const UIEventSystem& ui) const {
    if (!stick.IsActiveAndEnabled() || !stick.background) return std::nullopt;
    const Vector2 at = stick.background->Position();
    // Another graphic on top would take the press, so Steer then falls back to the keys.
    const Graphic* top = ui.TopmostTarget(at);
    if (!top || !IsWithin(top->GetTransform(), stick.GetTransform())) return std::nullopt;
    return at;
}

void StickHand::Queue(SimInput& input, int kind, Vector2 at) {
    InputEvent e;
    e.source = InputEvent::Source::Autopilot;
    e.kind = static_cast<InputEvent::Kind>(kind);
    e.pointer = kFinger;
    e.position = at;
    input.Queue(e);
    lastPoint = at;
}

void StickHand::Steer(Vector2 direction, Joystick* stick, const UIEventSystem& ui, SimInput& input) {
    const float length = direction.Length();
    if (length <= 1e-4f) {
        Release(input);
        return;
    }
    const Vector2 unit = direction / length;
    // The stick let go of the thumb (it was hidden or disabled): press it again.
    if (down && !onKeys && stick && !stick->Touched()) down = false;
    // Compares with the last direction sent, so slow turns add up: two steps of 5 degrees make 10,
    // and the second is sent.
    if (down && AngleBetween(unit, current) < kTurnDegrees) return;
    if (!down) {
        const std::optional<Vector2> at = stick ? PressPoint(*stick, ui) : std::nullopt;
        if (at) {
            pressedAt = *at;
            radius = stick->background->sizeDelta.x * 0.5f * stick->background->ScreenScale();
            onKeys = false;
            Queue(input, static_cast<int>(InputEvent::Kind::Down), pressedAt);
        } else {
            onKeys = true;
        }
        down = true;
    }
    current = unit;
    if (onKeys) {
        InputEvent e;
        e.source = InputEvent::Source::Autopilot;
        e.kind = InputEvent::Kind::Keys;
        e.position = unit;
        input.Queue(e);
        return;
    }
    Queue(input, static_cast<int>(InputEvent::Kind::Move), pressedAt + unit * (radius * kReach));
}

void StickHand::Release(SimInput& input) {
    if (!down) return;
    down = false;
    current = {};
    if (onKeys) {
        InputEvent e;
        e.source = InputEvent::Source::Autopilot;
        e.kind = InputEvent::Kind::Keys;
        input.Queue(e);
        return;
    }
    Queue(input, static_cast<int>(InputEvent::Kind::Up), lastPoint);
}

}  // namespace varn
