// Every component type that files may name, by its type name. A type registers itself once, in its
// own source file:
//
//   namespace { const bool registered = ComponentRegistry::Add<Gun>("Gun"); }
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"

namespace varn {

class ComponentRegistry {
public:
    template <class T>
    static bool Add(const std::string& name) {
        Entry entry;
        entry.make = [] {
            auto c = std::make_unique<T>();
            c->hooks = Component::HooksOf<T>();
            c->cloneFn = &Clone<T>;
            return std::unique_ptr<Component>(std::move(c));
        };
        return AddEntry(name, typeid(T), std::move(entry));
    }

    // A new component of the named type with its construction defaults; null when unknown.
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    // The registered name of a component's type; empty when unregistered.
    static std::string NameOf(const Component& c);
    static std::vector<std::string> Names();

private:
    struct Entry {
        std::function<std::unique_ptr<Component>()> make;
    };
    template <class T>
    static std::unique_ptr<Component> Clone(const Component& src) {
        return std::make_unique<T>(static_cast<const T&>(src));
    }
    static bool AddEntry(const std::string& name, std::type_index type, Entry entry);
};

}  // namespace varn
