/*
 * Resolves component fields by name, using visitors passed to each component's Describe. Bind runs
 * a FloatFinder and keeps the address of the float it finds, so that later writes go straight to
 * memory without another search. AssignAsset keeps nothing: it runs an AssetSetter that loads and
 * stores the asset during the visit. Both go through the object's components in order, stop at the
 * first that accepts the name, and use IsOfType to choose candidates.
 */
#include "platform/anim/PropertyBinding.h"
#include "platform/core/EngineContext.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace varn {

namespace {

// Finds one top-level float, or one float inside a vector or colour, by field name.
class FloatFinder final : public FieldsVisitor {
public:
    FloatFinder(std::string_view name, int part) : name(name), part(part) {}
    void Field(std::string_view n, float& v) override {
        // A plain float matches only when no part is asked for, and the vector overloads only when
        // one is, so the wrong kind of request finds nothing.
        if (n == name && part < 0) Found(&v);
    }
    void Field(std::string_view n, Vector2& v) override {
        float* parts[] = {&v.x, &v.y};
        if (n == name && part >= 0 && part < 2) Found(parts[part]);
    }
    void Field(std::string_view n, Vector3& v) override {
        float* parts[] = {&v.x, &v.y, &v.z};
        if (n == name && part >= 0 && part < 3) Found(parts[part]);
    }
    void Field(std::string_view n, Color& v) override {
        float* parts[] = {&v.r, &v.g, &v.b, &v.a};
        // The bound differs per type: "color" with part 3 yields the address of v.a, while part 3
        // of a Vector3 is out of range and leaves found null.
        if (n == name && part >= 0 && part < 4) Found(parts[part]);
    }
    bool BeginRecord(std::string_view) override { return false; }
    bool BeginList(std::string_view, size_t&) override { return false; }
    using FieldsVisitor::Field;

    float* found = nullptr;

private:
    void Found(float* v) {
        // The first match wins, so a later field of the same name cannot replace it.
        if (!found) found = v;
    }
    std::string_view name;
    int part;
};

class AssetSetter final : public FieldsVisitor {
public:
    AssetSetter(ResourceStore& store, std::string_view name, const std::string& path)
        : store(store), name(name), path(path) {}
    void Asset(std::string_view n, AssetSlot& slot) override {
        if (done || n != name) return;
        // A slot whose kind has no loader is passed over without setting done, so the visit can
        // still reach another field of that name.
        if (!store.HasLoader(slot.Type())) return;
        slot.Set(store.LoadAsset(slot.Type(), path));
        done = true;
    }
    bool BeginRecord(std::string_view) override { return false; }
    bool BeginList(std::string_view, size_t&) override { return false; }
    using FieldsVisitor::Field;

    bool done = false;

private:
    ResourceStore& store;
    std::string_view name;
    // Held by reference, which is enough because a setter lives only inside one AssignAsset call.
    const std::string& path;
};

}  // namespace

bool PropertyBinding::IsOfType(const Component& component, std::string_view typeName) {
    const std::string registered = ComponentRegistry::NameOf(component);
    // The class's own name counts only when the registry has none; a component registered under
    // another name is not found by its class name.
    return registered.empty() ? component.TypeName() == typeName : registered == typeName;
}

bool PropertyBinding::Bind(GameObject& object, std::string_view componentType, std::string_view field,
                           int part) {
    // Clears the old target first, so a failed bind leaves the binding unbound and not still
    // writing to the previous field.
    Reset();
    for (const auto& c : object.Components()) {
        if (!IsOfType(*c, componentType)) continue;
        FloatFinder finder(field, part);
        c->Describe(finder);
        if (!finder.found) continue;
        component = Ref<Component>(c.get());
        // This points into the component itself, so it may be used only while that component
        // exists; Write checks the component reference before touching it.
        target = finder.found;
        return true;
    }
    return false;
}

// Defined here because the header only forward-declares Component and so cannot call its methods.
void PropertyBinding::Changed(Component& c) {
    c.OnFieldWritten();
}

bool PropertyBinding::AssignAsset(GameObject& object, std::string_view typeAndField,
                                  const std::string& path) {
    const size_t dot = typeAndField.find('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view type = typeAndField.substr(0, dot);
    const std::string_view field = typeAndField.substr(dot + 1);
    for (const auto& c : object.Components()) {
        if (!IsOfType(*c, type)) continue;
        AssetSetter setter(object.scene.Engine().Resources(), field, path);
        c->Describe(setter);
        // A component of the right type that lacks the field lets the loop go on to the next one.
        if (setter.done) return true;
    }
    return false;
}

}  // namespace varn
