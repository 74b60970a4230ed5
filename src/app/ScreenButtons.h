// Finds the screens' buttons as a person sees them: by what they do (the method bound to their
// click, and its argument), shown, pressable and not covered by anything else at their centre.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Math.h"

namespace varn {

class Button;
class Scene;
class UIEventSystem;

class ScreenButtons {
public:
    // The first shown button bound to method (with that whole-number argument when given); FindPressable,
    // the first of them that can be pressed now.
    static Button* Find(const Scene& scene, std::string_view method, std::optional<int> argument = {});
    static Button* FindPressable(const Scene& scene, const UIEventSystem& ui, std::string_view method,
                                 std::optional<int> argument = {});
    // The screen point at the button's centre.
    static Vector2 Centre(const Button& button);
    // Shown, interactable, and the press at its centre would land on it.
    static bool Pressable(const Button& button, const UIEventSystem& ui);
};

}  // namespace varn
