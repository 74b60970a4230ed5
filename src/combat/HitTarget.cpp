/*
 * Registers the aim point as a field named HitLoc.
 */
#include "combat/HitTarget.h"

#include "platform/core/Fields.h"

namespace varn {

void HitTarget::Describe(Fields& f) {
    f.Field("HitLoc", HitLoc);
}

}  // namespace varn
