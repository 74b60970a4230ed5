// The background music: the menu track between stages, the battle track during them. Until audio
// sources exist it has nothing to play through and stays silent.
#pragma once

#include "data/Singleton.h"

namespace varn {

class SoundManger : public Singleton<SoundManger> {
public:
    // true: the menu track from its beginning; false: the battle track.
    void PlayBGMusic(bool menuTrack);
};

}  // namespace varn
