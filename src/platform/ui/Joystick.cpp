/*
 * Turns one finger's drag into a pair of axes and moves the knob to match. A press claims the
 * stick by storing its pointer id, drags with that id update the axes, and a release or disabling
 * clears everything. While no finger holds the stick, the axes come from the game's shared input
 * state.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/ui/GameInput.h"
#include "platform/ui/UIRect.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Joystick>("Joystick");
}

Vector2 Joystick::Axes() const {
    if (pointerId) return input;
    return Engine().Input().MoveAxes();
}

bool Joystick::ShowBase() const {
    return !(hideWithGamepad && Engine().Input().GamepadInUse() && !Touched());
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    if (pointerId && *pointerId != e.pointerId) return;  // a second finger does not take the stick
    pointerId = e.pointerId;
    Engine().Input().SetGamepadInUse(false);
    // The press counts as a drag too, so a touch away from the centre steers at once.
    OnDrag(e);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (!pointerId || *pointerId != e.pointerId || !background) return;
    const Vector2 centre = background->Position();
    const Vector2 radius = background->sizeDelta * 0.5f;
    const float scale = background->ScreenScale();
    if (radius.x <= 0 || radius.y <= 0 || scale <= 0) return;
    // With a half size of 100 and a scale of 2, a finger 100 pixels to the right gives 100 / 200 =
    // 0.5.
    Vector2 v{(e.position.x - centre.x) / (radius.x * scale), (e.position.y - centre.y) / (radius.y * scale)};
    const float magnitude = std::sqrt(v.x * v.x + v.y * v.y);
    if (magnitude <= deadZone) {
        v = {};
    } else if (magnitude > 1) {
        // Shortens to length 1 and keeps the direction: (3, 4) becomes (0.6, 0.8).
        v = v / magnitude;
    }
    input = v;
    if (handle) handle->anchoredPosition = {v.x * radius.x * handleRange, v.y * radius.y * handleRange};
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (pointerId && *pointerId != e.pointerId) return;
    Release();
}

void Joystick::OnDisable() {
    // Pointer events skip disabled components, so the finger's own release would not reach the
    // stick.
    Release();
}

void Joystick::Release() {
    pointerId.reset();
    input = {};
    if (handle) handle->anchoredPosition = {};
}

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screen) const {
    return background ? background->ScreenPointToAnchoredPosition(screen) : screen;
}

void Joystick::Describe(Fields& f) {
    f.Field("handleRange", handleRange);
    f.Field("deadZone", deadZone);
    f.Field("hideWithGamepad", hideWithGamepad);
    f.Field("background", background);
    f.Field("handle", handle);
}

}  // namespace varn
