// What a ray cast on the ground found: the collider, where, the surface normal and how far along.
#pragma once

#include "platform/core/Math.h"

namespace varn {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;  // valid for the rest of the frame
    Vector3 point;                 // at the ray's height
    Vector3 normal;                // on the ground plane (y = 0)
    float distance = 0;
};

}  // namespace varn
