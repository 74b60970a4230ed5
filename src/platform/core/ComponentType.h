// What the engine knows of a component type: how to make one, how to copy one, and which per-frame
// entry points it has of its own. There is one per type, made on first use. Only a game object makes
// components from it, so every component on an object knows its type and is copied with it.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/core/Component.h"

namespace varn {

class ComponentType {
public:
    template <class T>
    static const ComponentType& Of() {
        static_assert(std::is_base_of_v<Component, T>, "a component type derives from Component");
        static const ComponentType type(&MakeNew<T>, &MakeCopy<T>, Component::HooksOf<T>());
        return type;
    }

    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    // The per-frame entry points (Component::Hook bits) its components have their own of.
    uint8_t Hooks() const { return hooks; }

private:
    using MakeFn = std::unique_ptr<Component> (*)();
    using CopyFn = std::unique_ptr<Component> (*)(const Component&);

    ComponentType(MakeFn m, CopyFn c, uint8_t h) : make(m), copy(c), hooks(h) {}

    template <class T>
    static std::unique_ptr<Component> MakeNew() {
        return std::make_unique<T>();
    }
    template <class T>
    static std::unique_ptr<Component> MakeCopy(const Component& original) {
        return std::make_unique<T>(static_cast<const T&>(original));
    }

    MakeFn make;
    CopyFn copy;
    uint8_t hooks;
    friend class GameObject;  // the one place components are made
};

}  // namespace varn
