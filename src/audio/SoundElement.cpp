#include "audio/SoundElement.h"

#include "platform/content/ComponentRegistry.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<SoundElement>("SoundElement");
}  // namespace

void SoundElement::PlaySound() {}

void SoundElement::StopSound() {}

}  // namespace varn
