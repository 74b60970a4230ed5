// The general's voice: a shout on about half of his shots, and calls as he runs and escapes.
#pragma once

#include "audio/SoundElement.h"

namespace varn {

class GeneralSounds : public SoundElement {
public:
    Clips FireSounds;    // authored, not empty
    Clips RunSounds;     // authored, not empty
    Clips EscapeSounds;  // authored, not empty

    void Describe(Fields& f) override;

    void PlayFireNowSound();
    void PlayRunSound();
    void PlayEscapeSound();
};

}  // namespace varn
