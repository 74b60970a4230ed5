// The game's named one-shot effects (coin, item, knife, button), played through the one-shot ring.
#pragma once

#include <memory>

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

    void Describe(Fields& f) override;

    void PlayItemCollectSound() { Play(ItemCollect); }
    void PlayCoinCollectSound() { Play(coinCollect); }
    void PlayKnifeAttackSound() { Play(KnifeAttack); }
    void PlayButtonClickSound() { Play(buttonClick); }

private:
    static void Play(const std::shared_ptr<const AudioClip>& clip);
};

}  // namespace varn
