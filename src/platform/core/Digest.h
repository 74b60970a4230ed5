// Hashing and encoding of bytes, for the game's library functions; the library behind them stays
// in the platform layer.
#pragma once

#include <string>
#include <string_view>

namespace varn {

class Digest {
public:
    // SHA-1 of the bytes, in 40 lower-case hex digits.
    static std::string Sha1Hex(std::string_view bytes);
    // Standard-alphabet Base64 of the bytes, padded to a multiple of four characters.
    static std::string Base64(std::string_view bytes);
};

}  // namespace varn
