// Every component type that files may name, by its type name. A type registers itself once, in its
// own source file:
//
//   namespace { const bool registered = ComponentRegistry::Add<Gun>("Gun"); }
#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/ComponentType.h"

namespace varn {

class ComponentRegistry {
public:
    template <class T>
    static bool Add(const std::string& name) {
        return AddEntry(name, typeid(T), ComponentType::Of<T>());
    }

    // The named type, to add to an object with GameObject::AddComponent; null when unknown.
    static const ComponentType* Find(const std::string& name);
    static bool Has(const std::string& name);
    // The registered name of a component's type; empty when unregistered.
    static std::string NameOf(const Component& c);
    static std::vector<std::string> Names();

private:
    static bool AddEntry(const std::string& name, std::type_index type, const ComponentType& entry);
};

}  // namespace varn
