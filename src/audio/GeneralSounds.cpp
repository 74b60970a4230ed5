/*
 * Plays a random clip from one of three authored lists, each passed along with its field name so
 * that an empty list is reported by name.
 */
#include "audio/GeneralSounds.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<GeneralSounds>("GeneralSounds");
}  // namespace

void GeneralSounds::Describe(Fields& f) {
    f.Field("FireSounds", FireSounds);
    f.Field("RunSounds", RunSounds);
    f.Field("EscapeSounds", EscapeSounds);
}

void GeneralSounds::PlayFireNowSound() {
    // The upper bound is exclusive, so the draw is 0 or 1 and about half of the calls play
    // nothing.
    if (Engine().GameRandom().Range(0, 2) == 1) PlayRandom(FireSounds, "FireSounds");
}

void GeneralSounds::PlayRunSound() {
    PlayRandom(RunSounds, "RunSounds");
}

void GeneralSounds::PlayEscapeSound() {
    PlayRandom(EscapeSounds, "EscapeSounds");
}

}  // namespace varn
