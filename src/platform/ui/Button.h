// A pressable control: a click (a release over the button that was pressed) calls the methods bound
// to it by name in the file, then the listeners added in code. Not interactable, it takes the
// touch but does nothing and shows its disabled tint.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/MethodCall.h"
#include "platform/ui/PointerHandler.h"

namespace varn {

class Graphic;

class Button : public Component, public PointerHandler {
public:
    // One method bound in the file: target object, method name, and an optional argument.
    struct Call {
        enum class Argument { None, Int, Float, Bool, String };
        static const EnumName kArgumentNames[5];
        Ref<GameObject> target;
        std::string method;
        Argument argument = Argument::None;
        int intValue = 0;
        float floatValue = 0;
        bool boolValue = false;
        std::string stringValue;

        MethodArgument Value() const;
        void Describe(Fields& f);
    };

    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<Call> onClick;

    void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    // What a click does, also callable from code and tests.
    void Click();
    bool Pressed() const { return pressed; }
    // The tint the button's graphic shows now.
    Color CurrentTint() const;

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    void OnDisable() override { pressed = false; }
    void Describe(Fields& f) override;

private:
    std::vector<std::function<void()>> listeners;
    bool pressed = false;
};

}  // namespace varn
