// A generation-checked reference to a slot of the physics world, small enough to ride in Box2D's
// user data: a slot that was freed and reused no longer answers to an old handle.
#pragma once

#include <cstdint>

namespace varn {

struct PhysicsHandle {
    static constexpr int kIndexBits = sizeof(uintptr_t) >= 8 ? 32 : 20;
    static constexpr uintptr_t kIndexMask = (uintptr_t(1) << kIndexBits) - 1;
    static constexpr uint32_t kGenerationMask =
        sizeof(uintptr_t) >= 8 ? 0xFFFFFFFFu : static_cast<uint32_t>((uintptr_t(1) << (32 - kIndexBits)) - 1);

    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no slot

    PhysicsHandle() = default;
    PhysicsHandle(uint32_t i, uint32_t g) : index(i), generation(g) {}

    explicit operator bool() const { return generation != 0; }
    bool operator==(const PhysicsHandle& o) const { return index == o.index && generation == o.generation; }

    uintptr_t Packed() const { return (static_cast<uintptr_t>(generation) << kIndexBits) | index; }
    static PhysicsHandle Unpack(uintptr_t v) {
        PhysicsHandle h;
        h.index = static_cast<uint32_t>(v & kIndexMask);
        h.generation = static_cast<uint32_t>(v >> kIndexBits);
        return h;
    }
    // The next generation of a slot, never 0.
    static uint32_t Next(uint32_t g) {
        const uint32_t n = (g + 1) & kGenerationMask;
        return n == 0 ? 1 : n;
    }
};

}  // namespace varn
