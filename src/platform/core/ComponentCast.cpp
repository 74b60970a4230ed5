/*
 * Gives the address of the type_info of a component's dynamic class.
 */
#include "platform/core/ComponentCast.h"

namespace varn::detail {

uintptr_t DynamicTypeOf(const Component& c) {
    return reinterpret_cast<uintptr_t>(&typeid(c));
}

}  // namespace varn::detail
