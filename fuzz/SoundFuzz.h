// Fuzzes sound recipes (*.sfx.json) and songs (*.song.json): the input is a clip file under Audio/
// of a scratch resources folder (the shipped instruments beside it, for songs), loaded by path
// through the clip store as the game loads its sounds, and a loaded clip turned into the samples
// the mixer plays. Songs are read in full but rendered only when short (see SoundFuzz.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace varn::fuzz {

class SoundFuzz {
public:
    static void RunRecipe(const uint8_t* data, size_t size);
    static void RunSong(const uint8_t* data, size_t size);

private:
    static void Run(const uint8_t* data, size_t size, const char* suffix);
};

}  // namespace varn::fuzz
