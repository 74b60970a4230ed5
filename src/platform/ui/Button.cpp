/*
 * Turns pointer events into a pressed state, a tint and clicks. Down and up only set the flag that
 * CurrentTint reads, while OnPointerClick goes to Click, which is also registered as a method in
 * Describe. Click runs the bound calls in list order, then the listeners, and a call with no
 * target or no matching method is logged without stopping the rest.
 */
#include "platform/ui/Button.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Button>("Button");
}

// Pairs each name with its enumerator's number, so a change to Argument must be matched here and
// in Value's switch.
const EnumName Button::Call::kArgumentNames[5] = {
    {"None", 0}, {"Int", 1}, {"Float", 2}, {"Bool", 3}, {"String", 4}};

MethodArgument Button::Call::Value() const {
    switch (argument) {
        case Argument::Int:
            return intValue;
        case Argument::Float:
            return floatValue;
        case Argument::Bool:
            return boolValue;
        case Argument::String:
            return stringValue;
        case Argument::None:
            break;
    }
    return {};
}

void Button::Call::Describe(Fields& f) {
    f.Field("target", target);
    f.Field("method", method);
    f.Field("argument", argument, kArgumentNames);
    f.Field("int", intValue);
    f.Field("float", floatValue);
    f.Field("bool", boolValue);
    f.Field("string", stringValue);
}

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    for (const Call& call : onClick) {
        if (!call.target) {
            Log::Warning(DebugName() + ": click target of " + call.method + " is gone");
            continue;
        }
        if (MethodCall::InvokeOnObject(*call.target, call.method, call.Value()) == 0) {
            Log::Warning(DebugName() + ": no method " + call.method + " on " + call.target->Path());
        }
    }
    // Copy: a listener may change the list (a panel rebinding its buttons).
    const auto current = listeners;
    for (const auto& listener : current) listener();
}

Color Button::CurrentTint() const {
    // Tested first, so a button made non-interactable while held shows the disabled tint though
    // pressed is still true.
    if (!interactable) return disabledColor;
    return pressed ? pressedColor : normalColor;
}

void Button::OnPointerDown(const PointerEvent&) {
    // A press that starts while not interactable leaves the flag false, so enabling the button
    // mid-press does not show it as pressed.
    pressed = interactable;
}
void Button::OnPointerUp(const PointerEvent&) {
    pressed = false;
}
void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::Describe(Fields& f) {
    f.Field("interactable", interactable);
    f.Field("normalColor", normalColor);
    f.Field("pressedColor", pressedColor);
    f.Field("disabledColor", disabledColor);
    f.Field("onClick", onClick);
    f.Method("Click", [this] { Click(); });
}

}  // namespace varn
