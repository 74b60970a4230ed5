// Box2D's contact listener for the physics world. It only records: how many touching contacts each
// pair of colliders has where one is a trigger, and which pairs began to overlap and await their
// enter call. It also keeps solids from pushing bodies that only follow their transforms.
// Internal to platform/physics.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace varn {

// The packed collider handle a fixture carries (Box2D 2.4 reads user data through non-const access only).
inline uintptr_t HandleOf(const b2Fixture& f) {
    return const_cast<b2Fixture&>(f).GetUserData().pointer;
}
inline uintptr_t HandleOf(const b2Body& b) {
    return const_cast<b2Body&>(b).GetUserData().pointer;
}

// Two collider handles, packed, the smaller first.
struct ColliderPair {
    uintptr_t a = 0;
    uintptr_t b = 0;
    static ColliderPair Of(uintptr_t x, uintptr_t y) {
        return x < y ? ColliderPair{x, y} : ColliderPair{y, x};
    }
    bool operator==(const ColliderPair&) const = default;
};

struct ColliderPairHash {
    size_t operator()(const ColliderPair& p) const {
        return std::hash<uintptr_t>()(p.a) ^ (std::hash<uintptr_t>()(p.b) * 0x9E3779B97F4A7C15ull);
    }
};

class ContactRecorder final : public b2ContactListener {
public:
    struct Overlap {
        int touching = 0;      // touching Box2D contacts between the two colliders' fixtures
        bool entered = false;  // the enter call for this overlap was made
        bool queued = false;
    };

    // Tells whether a body moves under Box2D (its solid contacts push it), from its user data.
    std::function<bool(uintptr_t body)> isDriven;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // A pair met without a lasting contact (a fast trigger swept through it).
    void Touched(ColliderPair pair);
    // The pairs that began to overlap, in the order they did; taking them marks them entered.
    std::vector<ColliderPair> TakeEntered();
    // Forgets pairs that no longer touch, so that meeting again enters again.
    void Prune();

    size_t PairCount() const { return pairs.size(); }

    // The bodies (by user data, twice per contact) of the solid contacts that began, ended or were
    // about to be solved since the list was last emptied: the only ways Box2D wakes a body are
    // through such a contact or through a body woken next to it.
    std::vector<uintptr_t>& Met() { return met; }

private:
    void Queue(ColliderPair pair, Overlap& o);
    void Met(const b2Contact* contact);

    std::unordered_map<ColliderPair, Overlap, ColliderPairHash> pairs;
    std::vector<ColliderPair> entered;
    std::vector<uintptr_t> met;
};

}  // namespace varn
