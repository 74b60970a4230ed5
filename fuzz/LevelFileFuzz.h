// Fuzzes the level file along the game's own path: the packaged VarnLevels.json (and a copy in the
// writable data folder, which is read instead), its records and every list of every record;
// `varn levels check` on the same file and the checker against the shipped templates; then every
// stage built from it in the game's scene (battlefield and enemies), as the level manager does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varn::fuzz {

class LevelFileFuzz {
public:
    // Loads the game's scene (a few seconds under the sanitizers); Run does it on first use.
    static void Prepare();
    static void Run(const uint8_t* data, size_t size);
};

}  // namespace varn::fuzz
