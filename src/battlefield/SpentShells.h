// The spent shells lying on the stage: at most Max of them (a benchmark may keep more). Past that,
// the oldest is picked up and thrown again as the new one, so a long fight neither slows down nor
// grows.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace varn {

class Scene;
class Transform;

class SpentShells {
public:
    static constexpr size_t Max = 300;

    size_t Limit() const { return limit; }
    void SetLimit(size_t value) { limit = value; }

    // A shell of shellTemplate at position under parent: a new copy, or the oldest one moved there
    // (a copy of another template is destroyed and a new one made in its place).
    GameObject& Throw(Scene& scene, const GameObject& shellTemplate, Vector3 position, Transform* parent);
    // The stage's loose objects were emptied: no shell is kept any more.
    void Clear() { shells.clear(); }
    size_t Count() const { return shells.size(); }

private:
    std::deque<Ref<GameObject>> shells;  // oldest first
    size_t limit = Max;
};

}  // namespace varn
