// Turns a pattern song into one seamless looping stereo clip: every note rendered from its
// instrument's recipe (each distinct note once), echoes and the room run around the loop.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Song.h"

namespace varn {

class SongRenderer {
public:
    static AudioClip Render(const Song& song, const std::string& name);
    // The frames Render makes of the song, worked out without rendering.
    static int64_t Frames(const Song& song);
};

}  // namespace varn
