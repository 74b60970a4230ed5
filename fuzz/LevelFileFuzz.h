// Fuzzes the level file along the game's own path: the packaged VarnLevels.json (and a copy in the
// writable data folder, which is read instead), its records and every list of every record, then
// `varn levels check` on the same file and the checker against the shipped templates.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varn::fuzz {

class LevelFileFuzz {
public:
    static void Run(const uint8_t* data, size_t size);
};

}  // namespace varn::fuzz
