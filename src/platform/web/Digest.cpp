// The browser build has no OpenSSL: SHA-1 (FIPS 180-4) and Base64 (RFC 4648) done here.
#include "platform/core/Digest.h"

#include <array>
#include <cstdint>

namespace varn {

namespace {

uint32_t RotateLeft(uint32_t value, int bits) {
    // Bits must lie between 1 and 31, since a shift by 32 is undefined.
    return (value << bits) | (value >> (32 - bits));
}

// Updates h in place, so blocks must be fed in message order.
void Sha1Block(std::array<uint32_t, 5>& h, const unsigned char* block) {
    std::array<uint32_t, 80> w{};
    for (int i = 0; i < 16; ++i) {
        // Words are read high byte first on any machine: 61 62 63 80 becomes 0x61626380.
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
               uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
    }
    for (int i = 16; i < 80; ++i) w[i] = RotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f = 0, k = 0;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        // The sums are meant to wrap at 32 bits, which unsigned arithmetic guarantees.
        const uint32_t next = RotateLeft(a, 5) + f + e + k + w[i];
        // Shifting from e backwards keeps each old value until it has been copied.
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = next;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

}  // namespace

std::string Digest::Sha1Hex(std::string_view bytes) {
    std::array<uint32_t, 5> h{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::string padded(bytes);
    const uint64_t bitLength = uint64_t(bytes.size()) * 8;
    // Padding fills whole blocks: 3 bytes become 4, then 56 with zeros, then 64 with the length. A
    // 56-byte text no longer fits and takes two blocks.
    padded += char(0x80);
    while (padded.size() % 64 != 56) padded += char(0);
    // The length excludes the padding and goes high byte first.
    for (int shift = 56; shift >= 0; shift -= 8) padded += char((bitLength >> shift) & 0xFF);
    for (size_t offset = 0; offset < padded.size(); offset += 64) {
        Sha1Block(h, reinterpret_cast<const unsigned char*>(padded.data() + offset));
    }
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint32_t word : h) {
        // Taking the high digit first and keeping zeros always gives 40 digits.
        for (int shift = 28; shift >= 0; shift -= 4) text += digits[(word >> shift) & 0xF];
    }
    return text;
}

std::string Digest::Base64(std::string_view bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    encoded.reserve(4 * ((bytes.size() + 2) / 3));
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // The unsigned cast stops bytes from 0x80 up from spreading sign bits over the group. A
        // lone "M" is 0x4D0000, whose indices 19 and 16 give "TQ==".
        uint32_t group = uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
        if (left > 1) group |= uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (left > 2) group |= uint32_t(static_cast<unsigned char>(bytes[i + 2]));
        encoded += alphabet[(group >> 18) & 0x3F];
        encoded += alphabet[(group >> 12) & 0x3F];
        encoded += left > 1 ? alphabet[(group >> 6) & 0x3F] : '=';
        encoded += left > 2 ? alphabet[group & 0x3F] : '=';
    }
    return encoded;
}

}  // namespace varn
