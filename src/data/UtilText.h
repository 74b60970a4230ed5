// Util's text and number functions: the ROT47 transform, ASCII, SHA-1 and Base64, colour codes, the median.
#pragma once

#include <any>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"

namespace varn {

class UtilText {
public:
    // Rotates every character from '!' to '~' by 47 places within that run; its own inverse.
    static std::string ROT47Str(const std::string& text);
    // SHA-1 of the text as 7-bit ASCII (other characters become '?'), in 40 lower-case hex digits.
    static std::string SHA1Encode(const std::string& text);
    // Standard-alphabet Base64 of the bytes, padded to a multiple of four characters.
    static std::string Base64Encode(std::string_view bytes);
    // Each character outside ASCII (one UTF-8 sequence) becomes '?'.
    static std::string ToAscii(std::string_view text);
    // Upper-cases a word of one character, else its first character.
    static std::string ToTitleCase(const std::string& word);

    // Every entry as key:value followed by ',', in the dictionary's order, with trailing commas cut.
    template <class Dictionary>
    static std::string ConvertToString(const Dictionary& dictionary) {
        std::string text;
        for (const auto& [key, value] : dictionary) text += std::string(key) + ":" + std::string(value) + ",";
        while (!text.empty() && text.back() == ',') text.pop_back();
        return text;
    }

    // The same entries under the text form of their keys; of two keys with the same text form the
    // later entry wins.
    template <class Dictionary>
    static std::map<std::string, typename Dictionary::mapped_type> ConvertToGenericDictionary(
        const Dictionary& dictionary) {
        std::map<std::string, typename Dictionary::mapped_type> result;
        for (const auto& [key, value] : dictionary) result[TextForm(key)] = value;
        return result;
    }

    // "RRGGBB..." in hexadecimal, later characters ignored; a missing or empty code is opaque white.
    static Color GetColorByCode(const std::string& code);
    // Sorts the array in place and returns its middle item (the mean of the two middle ones,
    // rounded toward zero, for an even count). An empty array is an error.
    static int Median(std::vector<int>& array);
    // True for a boxed 64- or 32-bit integer, float or double; false otherwise and when empty.
    static bool IsNumber(const std::any& value);
    static Vector3 UpdateVector3(Vector3 v, float x, float y, float z);
    // There is no avatar service: always none.
    static std::optional<std::string> GetFBAvatarURL(const std::string& id);

private:
    template <class Key>
    static std::string TextForm(const Key& key) {
        if constexpr (std::is_convertible_v<const Key&, std::string_view>) {
            return std::string(std::string_view(key));
        } else if constexpr (std::is_arithmetic_v<Key>) {
            char buffer[64];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, key).ptr;
            return std::string(buffer, end);
        } else {
            std::ostringstream text;
            text << key;
            return text.str();
        }
    }
};

}  // namespace varn
