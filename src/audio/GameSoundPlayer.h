// A ring of one-shot players: each one-shot takes the next source in turn, cutting off whatever
// that source played longest ago.
#pragma once

#include <memory>
#include <vector>

#include "data/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"

namespace varn {

class SoundElement;

class GameSoundPlayer : public Singleton<GameSoundPlayer> {
public:
    int numPlayers = 4;  // authored: the size of the ring
    int curntIndx = 0;   // the ring position used last
    std::vector<Ref<SoundElement>> playerList;

    void OnStart() override;
    void Describe(Fields& f) override;

    void SetAudioAndPlay(std::shared_ptr<const AudioClip> audioClip);
};

}  // namespace varn
