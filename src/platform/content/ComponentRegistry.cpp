/*
 * Keeps one process-wide table of component types, looked up by name or by the type of a live
 * component. AddEntry fills both maps together; the lookups only read them, giving null or an
 * empty string for what was never added.
 */
#include "platform/content/ComponentRegistry.h"

#include <map>
#include <stdexcept>

#include "platform/core/Log.h"

namespace varn {

namespace {
struct Tables {
    std::map<std::string, const ComponentType*> byName;
    std::map<std::type_index, std::string> names;
};
// Built on first use, so registrations from static initialisers in any order find it.
Tables& Registry() {
    static Tables tables;
    return tables;
}
}  // namespace

bool ComponentRegistry::AddEntry(const std::string& name, std::type_index type, const ComponentType& entry) {
    Tables& t = Registry();
    // Checked before either map changes, so a duplicate leaves the table as it was.
    if (t.byName.count(name)) throw std::logic_error("component type registered twice: " + name);
    // Only the address is kept, so entry must outlive the table.
    t.byName.emplace(name, &entry);
    t.names.emplace(type, name);
    return true;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    const Tables& t = Registry();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

bool ComponentRegistry::Has(const std::string& name) {
    return Registry().byName.count(name) > 0;
}

std::string ComponentRegistry::NameOf(const Component& c) {
    const Tables& t = Registry();
    auto it = t.names.find(typeid(c));
    return it == t.names.end() ? std::string() : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, type] : Registry().byName) out.push_back(name);
    return out;
}

}  // namespace varn
