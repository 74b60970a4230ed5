/*
 * Binds an animator to one asset field by name and later writes assets into it. Bind walks the
 * object's components and lets each matching one describe its fields to a SlotFinder; the first
 * hit leaves the component, field name and asset type in the binding. Assign describes that
 * component again to a SlotSetter, which looks for the same name and type. No slot address is kept
 * between the two, so Bind must have succeeded before Assign has any effect.
 */
#include "platform/anim/AssetBinding.h"

#include <utility>

#include "platform/anim/PropertyBinding.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace varn {

namespace {

// The first asset field by that name whose kind the store loads.
class SlotFinder final : public FieldsVisitor {
public:
    SlotFinder(const ResourceStore& store, std::string_view name) : store(store), name(name) {}
    void Asset(std::string_view n, AssetSlot& slot) override {
        if (found || n != name || !store.HasLoader(slot.Type())) return;
        found = true;
        type = slot.Type();
    }
    // Refusing records and lists keeps the search to top-level fields; a nested field of the same
    // name is not matched.
    bool BeginRecord(std::string_view) override { return false; }
    bool BeginList(std::string_view, size_t&) override { return false; }
    using FieldsVisitor::Field;

    bool found = false;
    std::type_index type = typeid(void);

private:
    const ResourceStore& store;
    std::string_view name;
};

class SlotSetter final : public FieldsVisitor {
public:
    SlotSetter(std::string_view name, std::type_index type, std::shared_ptr<const void> asset)
        : name(name), type(type), asset(std::move(asset)) {}
    void Asset(std::string_view n, AssetSlot& slot) override {
        // The type is compared as well as the name, so if two fields share a name the setter lands
        // on the kind the finder chose. The done test also matters because asset is moved out on
        // the first match, and a second match would store an empty pointer.
        if (done || n != name || slot.Type() != type) return;
        slot.Set(std::move(asset));
        done = true;
    }
    bool BeginRecord(std::string_view) override { return false; }
    bool BeginList(std::string_view, size_t&) override { return false; }
    using FieldsVisitor::Field;

private:
    std::string_view name;
    std::type_index type;
    std::shared_ptr<const void> asset;
    bool done = false;
};

}  // namespace

bool AssetBinding::Bind(GameObject& object, std::string_view typeAndField) {
    *this = AssetBinding();
    const size_t dot = typeAndField.find('.');
    if (dot == std::string_view::npos) return false;
    // The split is at the first dot: "SpriteRenderer.sprite" gives type "SpriteRenderer" and field
    // "sprite", while "A.b.c" would look for a field called "b.c".
    const std::string_view typeName = typeAndField.substr(0, dot);
    const std::string_view name = typeAndField.substr(dot + 1);
    for (const auto& c : object.Components()) {
        if (!PropertyBinding::IsOfType(*c, typeName)) continue;
        SlotFinder finder(object.scene.Engine().Resources(), name);
        c->Describe(finder);
        // A component of the right type without a usable field does not end the search, as a later
        // one may have it.
        if (!finder.found) continue;
        component = Ref<Component>(c.get());
        // Copied into a string of its own, since the caller's view need not outlive this call.
        field = name;
        type = finder.type;
        return true;
    }
    return false;
}

void AssetBinding::Assign(std::shared_ptr<const void> asset) const {
    Component* c = component.Get();
    if (!c) return;
    SlotSetter setter(field, type, std::move(asset));
    c->Describe(setter);
}

}  // namespace varn
