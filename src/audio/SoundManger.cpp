#include "audio/SoundManger.h"

#include "platform/content/ComponentRegistry.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<SoundManger>("SoundManger");
}  // namespace

void SoundManger::PlayBGMusic(bool) {}

}  // namespace varn
