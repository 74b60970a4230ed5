/*
 * Passes a pool's tag and prefab, by name, to Fields.
 */
#include "data/Pool.h"

#include "platform/core/Fields.h"

namespace varn {

void Pool::Describe(Fields& f) {
    f.Field("tag", tag);
    f.Field("prefab", prefab);
}

}  // namespace varn
