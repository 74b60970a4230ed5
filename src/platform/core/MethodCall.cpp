/*
 * Calls a component's method by name. A request passes a finder to the component's Describe, which
 * keeps the callable listed under the wanted name; the argument is then converted to that
 * callable's parameter type and the call runs inside Scene::Guarded. The object-wide variant
 * repeats this for its enabled components and counts the calls that went through. Nothing is
 * cached between requests, so each one walks the description again.
 */
#include "platform/core/MethodCall.h"

#include <optional>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace varn {

namespace {

// Walks a description to the one method wanted and keeps it.
class MethodFinder final : public FieldsVisitor {
public:
    explicit MethodFinder(std::string_view name) : name(name) {}
    void Method(std::string_view n, MethodFn fn) override {
        // The first match wins; a later method of the same name is ignored.
        if (!found && n == name) found = std::move(fn);
    }
    bool BeginRecord(std::string_view) override { return false; }
    bool BeginList(std::string_view, size_t&) override { return false; }
    std::string_view name;
    std::optional<MethodFn> found;
};

template <class F>
struct ArgumentOf;
// Takes the parameter type out of the signature and strips const and reference, so a method taking
// const std::string& is matched against the std::string alternative.
template <class A>
struct ArgumentOf<std::function<void(A)>> {
    using type = std::decay_t<A>;
};

// Apart from int to float no types are converted: a float passed to an int method gives nullopt,
// and the call is refused.
template <class T>
std::optional<T> ArgAs(const MethodArgument& arg) {
    if (std::holds_alternative<std::monostate>(arg)) return T{};
    if (const T* v = std::get_if<T>(&arg)) return *v;
    if constexpr (std::is_same_v<T, float>) {
        if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    }
    return std::nullopt;
}

bool Call(const MethodFn& fn, const MethodArgument& arg) {
    return std::visit(
        [&](const auto& f) -> bool {
            using F = std::decay_t<decltype(f)>;
            // A method without a parameter accepts whatever argument was passed and drops it.
            if constexpr (std::is_same_v<F, std::function<void()>>) {
                f();
                return true;
            } else {
                using A = typename ArgumentOf<F>::type;
                auto value = ArgAs<A>(arg);
                if (!value) return false;
                f(*value);
                return true;
            }
        },
        fn);
}

}  // namespace

bool MethodCall::Invoke(Component& component, std::string_view method, const MethodArgument& arg) {
    MethodFinder finder(method);
    component.Describe(finder);
    if (!finder.found) return false;
    // Stays false unless Call returns normally, so a method that throws does not count as called.
    bool ok = false;
    Scene::Guarded(&component, method, [&] { ok = Call(*finder.found, arg); });
    return ok;
}

int MethodCall::InvokeOnObject(GameObject& object, std::string_view method, const MethodArgument& arg) {
    int calls = 0;
    // Copy the list: a called method may add components.
    std::vector<Component*> components;
    for (const auto& c : object.Components()) components.push_back(c.get());
    for (Component* c : components) {
        if (c->Enabled() && Invoke(*c, method, arg)) ++calls;
    }
    return calls;
}

bool MethodCall::Has(Component& component, std::string_view method) {
    MethodFinder finder(method);
    component.Describe(finder);
    return finder.found.has_value();
}

}  // namespace varn
