// Writes a clip as a 16-bit PCM WAV file, for listening to our sounds outside the game.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

namespace varn {

class WavFile {
public:
    // Throws with the file's name when it cannot be written.
    static void Write(const AudioClip& clip, const std::string& path);
};

}  // namespace varn
