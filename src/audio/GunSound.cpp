/*
 * Routes Play to the looping start, so repeated calls leave a running sound alone.
 */
#include "audio/GunSound.h"

#include "platform/content/ComponentRegistry.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<GunSound>("GunSound");
}  // namespace

void GunSound::Play() {
    PlayLoopSound();
}

}  // namespace varn
