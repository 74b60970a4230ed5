/*
 * Registers a small component by name and describes its hit counter and the method that raises it.
 */
#include "FuzzPart.h"

#include "platform/content/ComponentRegistry.h"

namespace varn::fuzz {

namespace {
const bool registered = ComponentRegistry::Add<FuzzPart>("FuzzPart");
}  // namespace

void FuzzPart::Describe(Fields& f) {
    f.Field("hits", hits);
    f.Method("Hit", [this] { ++hits; });
}

}  // namespace varn::fuzz
