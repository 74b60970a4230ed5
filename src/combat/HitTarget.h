// The point on a character at which shots are aimed and blood appears.
#pragma once

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace varn {

struct HitTarget {
    Ref<Transform> HitLoc;

    // The aim point's world position; the origin when the point is gone.
    Vector3 HitPos() const { return HitLoc ? HitLoc->Position() : Vector3{}; }
    void Describe(Fields& f) { f.Field("HitLoc", HitLoc); }
};

}  // namespace varn
