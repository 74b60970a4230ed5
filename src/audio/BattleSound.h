// A soldier's voice: a hit clip on every hit and on the death itself, a death clip when the falling
// body lands.
#pragma once

#include "audio/SoundElement.h"

namespace varn {

class BattleSound : public SoundElement {
public:
    Clips HitSounds;  // authored, not empty
    Clips DieSounds;  // authored, not empty

    void OnCreate() override;
    void Describe(Fields& f) override;

    void PlayHitSound();
    void PlayDieSound();
};

}  // namespace varn
