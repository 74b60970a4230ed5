/*
 * Registers the probe component by name during static initialisation.
 */
#include "AnimTestSupport.h"

#include "platform/content/ComponentRegistry.h"

namespace {
const bool registered = varn::ComponentRegistry::Add<varn::test::AnimProbe>("AnimProbe");
}  // namespace
