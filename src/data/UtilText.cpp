/*
 * Text helpers that treat strings as raw UTF-8 bytes, telling characters apart by their lead
 * bytes, alongside colour parsing, an integer median and a type test. SHA1Encode passes its text
 * through ToAscii before hashing, so texts that differ only in non-ASCII characters can share a
 * hash. Malformed colour codes and empty arrays throw, and no state is kept between calls.
 */
#include "data/UtilText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/Digest.h"

namespace varn {

namespace {

// Continuation bytes have the top bits 10, so the bytes that fail this test number the characters.
bool IsUtf8Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The caller must ensure that at + 2 lies within the code. Parsing stops at the first non-hex
// character, so "1G" leaves end one short and is rejected.
unsigned HexByte(const std::string& code, size_t at) {
    unsigned value = 0;
    const char* first = code.data() + at;
    const auto [end, error] = std::from_chars(first, first + 2, value, 16);
    if (error != std::errc() || end != first + 2)
        throw std::invalid_argument("Util::GetColorByCode: \"" + code +
                                    "\" is not a hexadecimal colour code");
    return value;
}

}  // namespace

std::string UtilText::ROT47Str(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        const auto code = static_cast<unsigned char>(c);
        // code + 14 is code - 33 + 47: 'P' (80) gives 94 % 94 + 33 = 33, '!', and '!' gives 47 +
        // 33 = 80 again.
        if (code >= 33 && code <= 126) c = static_cast<char>((code + 14) % 94 + 33);
    }
    return result;
}

std::string UtilText::ToAscii(std::string_view text) {
    std::string ascii;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80)
            ascii += c;
        else if (!IsUtf8Continuation(code))
            ascii += '?';
    }
    return ascii;
}

std::string UtilText::SHA1Encode(const std::string& text) {
    return Digest::Sha1Hex(ToAscii(text));
}

std::string UtilText::Base64Encode(std::string_view bytes) {
    return Digest::Base64(bytes);
}

std::string UtilText::ToTitleCase(const std::string& word) {
    const auto characters = std::ranges::count_if(word, [](char c) { return !IsUtf8Continuation(c); });
    std::string result = word;
    const auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    // Two or more characters also guarantee that result[0] exists; an empty word takes the first
    // branch.
    if (characters < 2)
        std::ranges::transform(result, result.begin(), upper);
    else
        result[0] = upper(result[0]);
    return result;
}

Color UtilText::GetColorByCode(const std::string& code) {
    if (code.empty()) return Color::White();
    if (code.size() < 6)
        throw std::out_of_range("Util::GetColorByCode: \"" + code +
                                "\" is shorter than six hexadecimal digits");
    return Color{HexByte(code, 0) / 255.0f, HexByte(code, 2) / 255.0f, HexByte(code, 4) / 255.0f, 1.0f};
}

int UtilText::Median(std::vector<int>& array) {
    if (array.empty()) throw std::out_of_range("Util::Median: the array is empty");
    std::ranges::sort(array);
    const size_t n = array.size();
    if (n % 2 == 1) return array[n / 2];
    // Summed in 64 bits, so two large items cannot overflow into a wrong sign.
    const int64_t sum = int64_t{array[n / 2 - 1]} + int64_t{array[n / 2]};
    // Division truncates: 1 and 2 give 1, -1 and -2 give -1.
    return static_cast<int>(sum / 2);
}

bool UtilText::IsNumber(const std::any& value) {
    const std::type_info& type = value.type();
    // int64_t may be long, a type distinct from long long, so both are tested.
    return type == typeid(int64_t) || type == typeid(long long) || type == typeid(int32_t) ||
           type == typeid(float) || type == typeid(double);
}

Vector3 UtilText::UpdateVector3(Vector3, float x, float y, float z) {
    return Vector3(x, y, z);
}

std::optional<std::string> UtilText::GetFBAvatarURL(const std::string&) {
    return std::nullopt;
}

}  // namespace varn
