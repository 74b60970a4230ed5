// Fuzzes the player's settings.json: read over the shipped defaults as the game starts, then every
// default key read back with the getter of its own kind, which must give a value without an error
// (a value of the wrong kind never gets past the merge).
#pragma once

#include <cstddef>
#include <cstdint>

namespace varn::fuzz {

class SettingsFuzz {
public:
    static void Run(const uint8_t* data, size_t size);
};

}  // namespace varn::fuzz
