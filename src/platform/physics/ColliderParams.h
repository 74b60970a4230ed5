// The authored values that decide a collider's outline; a change between steps rebuilds it.
#pragma once

#include "platform/core/Math.h"

namespace varn {

struct ColliderParams {
    Vector3 center;
    Vector3 size;
    float radius = 0;
    float height = 0;
    int axis = 0;
    bool trigger = false;
    bool operator==(const ColliderParams&) const = default;
};

}  // namespace varn
