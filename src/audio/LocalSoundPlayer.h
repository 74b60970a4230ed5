// The game's named one-shot effects (coin, item, knife, button), played through the one-shot ring.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "data/Singleton.h"
#include "platform/audio/AudioClip.h"

namespace varn {

class LocalSoundPlayer : public Singleton<LocalSoundPlayer> {
public:
    // Authored.
    std::shared_ptr<const AudioClip> coinCollect;
    std::shared_ptr<const AudioClip> ItemCollect;
    std::shared_ptr<const AudioClip> KnifeAttack;
    std::shared_ptr<const AudioClip> buttonClick;

    LocalSoundPlayer() = default;
    LocalSoundPlayer(const LocalSoundPlayer& o)
        : Singleton(o),
          coinCollect(o.coinCollect),
          ItemCollect(o.ItemCollect),
          KnifeAttack(o.KnifeAttack),
          buttonClick(o.buttonClick) {}

    void Describe(Fields& f) override;

    void PlayItemCollectSound() { Play(ItemCollect, "ItemCollect"); }
    void PlayCoinCollectSound() { Play(coinCollect, "coinCollect"); }
    void PlayKnifeAttackSound() { Play(KnifeAttack, "KnifeAttack"); }
    void PlayButtonClickSound() { Play(buttonClick, "buttonClick"); }

private:
    // A clip left unset is reported once and takes no place in the ring.
    void Play(const std::shared_ptr<const AudioClip>& clip, const char* field);

    std::set<std::string> reportedMissing;
};

}  // namespace varn
