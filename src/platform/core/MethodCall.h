// Calls a method that a component lists in its Describe by name, as buttons and animation events do.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace varn {

class Component;
class GameObject;

// What a button or an animation event passes: nothing, or one int, float, bool or string.
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string>;

class MethodCall {
public:
    // True when the component has the method and it took the argument. An int argument also
    // serves a float method; no argument gives the method its type's zero value.
    static bool Invoke(Component& component, std::string_view method, const MethodArgument& arg = {});
    // Calls the method on every enabled component of the object that has it; how many did.
    static int InvokeOnObject(GameObject& object, std::string_view method, const MethodArgument& arg = {});
    // Whether the component lists a method by that name.
    static bool Has(Component& component, std::string_view method);
};

}  // namespace varn
