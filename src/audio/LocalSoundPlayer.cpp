#include "audio/LocalSoundPlayer.h"

#include "audio/GameSoundPlayer.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<LocalSoundPlayer>("LocalSoundPlayer");
}  // namespace

void LocalSoundPlayer::Describe(Fields& f) {
    f.Field("coinCollect", coinCollect);
    f.Field("ItemCollect", ItemCollect);
    f.Field("KnifeAttack", KnifeAttack);
    f.Field("buttonClick", buttonClick);
    f.Method("PlayButtonClickSound", [this] { PlayButtonClickSound(); });
}

void LocalSoundPlayer::Play(const std::shared_ptr<const AudioClip>& clip) {
    if (GameSoundPlayer* ring = GameSoundPlayer::Instance()) ring->SetAudioAndPlay(clip);
}

}  // namespace varn
