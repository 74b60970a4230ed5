/*
 * Four named effects share one private Play, which hands the clip to GameSoundPlayer's ring. The
 * play methods are registered by name beside the clip fields, so they can be reached through those
 * strings as well as from code.
 */
#include "audio/LocalSoundPlayer.h"

#include "audio/GameSoundPlayer.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<LocalSoundPlayer>("LocalSoundPlayer");
}  // namespace

void LocalSoundPlayer::Describe(Fields& f) {
    f.Field("coinCollect", coinCollect);
    f.Field("ItemCollect", ItemCollect);
    f.Field("KnifeAttack", KnifeAttack);
    f.Field("buttonClick", buttonClick);
    f.Method("PlayItemCollectSound", [this] { PlayItemCollectSound(); });
    f.Method("PlayCoinCollectSound", [this] { PlayCoinCollectSound(); });
    f.Method("PlayKnifeAttackSound", [this] { PlayKnifeAttackSound(); });
    f.Method("PlayButtonClickSound", [this] { PlayButtonClickSound(); });
}

void LocalSoundPlayer::Play(const std::shared_ptr<const AudioClip>& clip, const char* field) {
    if (!clip) {
        // The insert succeeds once per field name, so an effect triggered over and over logs a
        // single error.
        if (reportedMissing.insert(field).second) {
            Log::Error(DebugName() + ": " + field + " has no clip; that effect stays silent");
        }
        return;
    }
    // Without a ring the effect is dropped and nothing is logged.
    if (GameSoundPlayer* ring = GameSoundPlayer::Instance()) ring->SetAudioAndPlay(clip);
}

}  // namespace varn
