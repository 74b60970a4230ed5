/*
 * Searches a scene's buttons for one whose click calls a given method, and works out where a press
 * on it would land. Both searches want the button enabled and bound; FindPressable also asks the
 * UI event system what lies on top at the button's centre. They return null when nothing matches.
 */
#include "app/ScreenButtons.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace varn {

namespace {
// With no argument asked for, the method alone decides; otherwise the call must carry an equal
// Int.
bool Binds(const Button& button, std::string_view method, std::optional<int> argument) {
    for (const Button::Call& call : button.onClick) {
        if (call.method != method) continue;
        if (!argument || (call.argument == Button::Call::Argument::Int && call.intValue == *argument))
            return true;
    }
    return false;
}

// Starts at t itself, so a transform is within itself.
bool IsWithin(const Transform* t, const Transform* ancestor) {
    for (; t; t = t->Parent()) {
        if (t == ancestor) return true;
    }
    return false;
}
}  // namespace

Button* ScreenButtons::Find(const Scene& scene, std::string_view method, std::optional<int> argument) {
    for (Button* b : scene.FindObjectsOfType<Button>()) {
        if (b->Enabled() && Binds(*b, method, argument)) return b;
    }
    return nullptr;
}

Button* ScreenButtons::FindPressable(const Scene& scene, const UIEventSystem& ui, std::string_view method,
                                     std::optional<int> argument) {
    for (Button* b : scene.FindObjectsOfType<Button>()) {
        if (b->Enabled() && Binds(*b, method, argument) && Pressable(*b, ui)) return b;
    }
    return nullptr;
}

Vector2 ScreenButtons::Centre(const Button& button) {
    const UIRect* rect = button.GetComponent<UIRect>();
    if (!rect) return {};
    // For example, pivot (0, 1) and size 100 by 40 put the middle at (50, -20).
    const Vector2 size = rect->Size();
    // Own units run from -pivot*size to (1-pivot)*size.
    const Vector2 middle{(0.5f - rect->pivot.x) * size.x, (0.5f - rect->pivot.y) * size.y};
    return rect->LocalToScreen(middle);
}

bool ScreenButtons::Pressable(const Button& button, const UIEventSystem& ui) {
    if (!button.interactable || !button.IsActiveAndEnabled()) return false;
    // The topmost graphic may be a child of the button, so its ancestors are searched too.
    const Graphic* top = ui.TopmostTarget(Centre(button));
    return top && IsWithin(top->GetTransform(), button.GetTransform());
}

}  // namespace varn
