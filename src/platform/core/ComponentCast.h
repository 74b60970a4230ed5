// A component as one of its types, or null: what dynamic_cast answers, remembered per pair of types.
// A dynamic_cast that fails walks the whole class tree comparing type names; GetComponent asks it
// for every component of an object, every frame. Whether a component's own class has T among its
// bases depends on that class alone, so the answer is kept in a small table per T, keyed by the
// class's type identity. Entries are single words written whole, so readers on other threads see
// an old entry or a new one, never half of one; a missing or overwritten entry just asks again.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"

namespace varn {

namespace detail {
template <class T>
struct CastTable {
    static constexpr uintptr_t kSlots = 64;
    static constexpr uintptr_t kIsA = 1;  // the low bit of a type identity's address is always free
    static inline std::atomic<uintptr_t> slots[kSlots] = {};

    static std::atomic<uintptr_t>& SlotOf(uintptr_t type) {
        return slots[((type >> 4) ^ (type >> 10)) % kSlots];
    }
};
// The identity of a component's own class (g++ 12 folds typeid to the static type inside the
// template below, so it is asked here).
uintptr_t DynamicTypeOf(const Component& c);
}  // namespace detail

template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else if constexpr (!requires { static_cast<T*>(c); }) {
        return dynamic_cast<T*>(c);  // an interface beside Component: no fixed offset to keep
    } else {
        using Table = detail::CastTable<std::remove_cv_t<T>>;
        if (!c) return nullptr;
        const uintptr_t type = detail::DynamicTypeOf(*c);
        std::atomic<uintptr_t>& slot = Table::SlotOf(type);
        const uintptr_t entry = slot.load(std::memory_order_relaxed);
        if ((entry & ~Table::kIsA) == type) return (entry & Table::kIsA) ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        slot.store(type | (t ? Table::kIsA : 0), std::memory_order_relaxed);
        return t;
    }
}

template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace varn
