// The point on a character at which shots are aimed and blood appears; authored with its owner.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace varn {

class Fields;

struct HitTarget {
    Ref<Transform> HitLoc;  // a child of the character

    // The world position of HitLoc; the origin when it is not authored.
    Vector3 HitPos() const { return HitLoc ? HitLoc->Position() : Vector3::Zero(); }
    void Describe(Fields& f);
};

}  // namespace varn
