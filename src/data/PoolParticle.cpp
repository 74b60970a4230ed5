/*
 * Registers the component by name during static initialisation; its spawn hook does nothing.
 */
#include "data/PoolParticle.h"

#include "platform/content/ComponentRegistry.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<PoolParticle>("PoolParticle");
}  // namespace

void PoolParticle::onSpawned() {}

}  // namespace varn
