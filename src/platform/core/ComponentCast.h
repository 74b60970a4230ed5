// A component as one of its types, or null: what dynamic_cast answers, remembered per pair of types.
// A dynamic_cast that fails walks the whole class tree comparing type names; GetComponent asks it
// for every component of an object, every frame. Whether a component's own class has T among its
// bases depends on that class alone, so the answer is kept in a small table per T, keyed by the
// class's type identity (for an interface beside Component, with where it sits in the class): an
// entry goes in the first free slot from its own on, so classes that
// share a slot do not push each other out. Entries are single words written whole, so readers on
// other threads see an old entry or a new one, never half of one; a slot is never emptied, and a
// missing or overwritten entry just asks again.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"

namespace varn {

namespace detail {
template <class T>
struct CastTable {
    static constexpr uint64_t kSlots = 128;  // more than the game has component classes
    static constexpr uint64_t kProbes = 8;
    // An entry: the type identity's address (below 2^48), whose low bit (always free) says whether
    // the class is a T, and above it how far the T part sits from the Component part (an interface
    // beside Component has no fixed place otherwise; within one class it always has the same).
    static constexpr uint64_t kIsA = 1;
    static constexpr int kOffsetShift = 48;
    static constexpr uint64_t kTypeBits = (uint64_t{1} << kOffsetShift) - 1;
    static inline std::atomic<uint64_t> slots[kSlots] = {};

    struct Answer {
        bool isA = false;
        int16_t offset = 0;
    };

    static uint64_t Home(uint64_t type) { return ((type >> 4) ^ (type >> 10)) % kSlots; }
    static bool Storable(uint64_t type, std::ptrdiff_t offset) {
        return type <= kTypeBits && offset >= INT16_MIN && offset <= INT16_MAX;
    }

    // Whether the class was asked about before, and if so its answer.
    static bool Lookup(uint64_t type, Answer& answer) {
        for (uint64_t i = 0, at = Home(type); i < kProbes; ++i, at = (at + 1) % kSlots) {
            const uint64_t entry = slots[at].load(std::memory_order_relaxed);
            if (entry == 0) return false;
            if ((entry & kTypeBits & ~kIsA) == type) {
                answer.isA = (entry & kIsA) != 0;
                answer.offset = static_cast<int16_t>(static_cast<uint16_t>(entry >> kOffsetShift));
                return true;
            }
        }
        return false;
    }
    static void Remember(uint64_t type, bool isA, std::ptrdiff_t offset = 0) {
        if (!Storable(type, offset)) return;
        const uint64_t entry = type | (isA ? kIsA : 0) |
                               uint64_t{static_cast<uint16_t>(static_cast<int16_t>(offset))} << kOffsetShift;
        for (uint64_t i = 0, at = Home(type); i < kProbes; ++i, at = (at + 1) % kSlots) {
            uint64_t expected = 0;
            if (slots[at].compare_exchange_strong(expected, entry, std::memory_order_relaxed)) return;
            if ((expected & kTypeBits & ~kIsA) == type) return;
        }
        slots[Home(type)].store(entry, std::memory_order_relaxed);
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
    } else {
        using Table = detail::CastTable<std::remove_cv_t<T>>;
        if (!c) return nullptr;
        const uint64_t type = detail::DynamicTypeOf(*c);
        typename Table::Answer answer;
        if constexpr (requires { static_cast<T*>(c); }) {
            if (Table::Lookup(type, answer)) return answer.isA ? static_cast<T*>(c) : nullptr;
            T* t = dynamic_cast<T*>(c);
            Table::Remember(type, t != nullptr);
            return t;
        } else {
            // An interface beside Component: the same distance from the Component part each time.
            if (Table::Lookup(type, answer))
                return answer.isA ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + answer.offset)
                                  : nullptr;
            T* t = dynamic_cast<T*>(c);
            const std::ptrdiff_t offset =
                t ? reinterpret_cast<const volatile char*>(t) - reinterpret_cast<const volatile char*>(c) : 0;
            Table::Remember(type, t != nullptr, offset);
            return t;
        }
    }
}

template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace varn
