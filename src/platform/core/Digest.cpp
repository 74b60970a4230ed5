/*
 * Wraps OpenSSL's one-shot digest and block encoder, returning plain strings.
 */
#include "platform/core/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace varn {

namespace {

std::string ToHex(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        // High half first, so the byte 0x3f becomes "3f".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace

std::string Digest::Sha1Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("Digest::Sha1Hex: the SHA-1 digest failed");
    return ToHex(digest, length);
}

std::string Digest::Base64(std::string_view bytes) {
    // Four characters per started group of three bytes, plus one for the terminating zero the
    // encoder writes: 5 bytes need 8 + 1 = 9, and the resize below cuts that back to 8.
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    encoded.resize(static_cast<size_t>(length));
    return encoded;
}

}  // namespace varn
