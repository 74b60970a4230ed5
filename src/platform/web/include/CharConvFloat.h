// Emscripten's C++ library in Debian (3.1.6) converts only integers with <charconv>. The browser
// build includes this in every source (cmake/WebLibraries.cmake): the floating-point forms the
// game uses, the shortest text that reads back to the same value, and the strict reading (no
// space, no plus sign, no hexadecimal), through the C library in the "C" locale of the page.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
namespace std {

namespace varn_charconv {

template <class T>
to_chars_result Write(char* first, char* last, T value) {
    char text[64];
    int length = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        length = std::snprintf(text, sizeof text, "%.*g", precision, double(value));
        if (T(std::strtod(text, nullptr)) == value || std::isnan(value)) break;
    }
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, size_t(length));
    return {first + length, errc()};
}

template <class T>
from_chars_result Read(const char* first, const char* last, T& value) {
    const bool signLess = first < last && *first == '-';
    const char* digits = first + (signLess ? 1 : 0);
    const bool startsWell =
        digits < last && (std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.' ||
                          *digits == 'i' || *digits == 'I' || *digits == 'n' || *digits == 'N');
    const bool hex = last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (!startsWell || hex) return {first, errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = T(read);
    return {stop, errc()};
}

}  // namespace varn_charconv

inline to_chars_result to_chars(char* first, char* last, double value) {
    return varn_charconv::Write(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return varn_charconv::Write(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return varn_charconv::Read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return varn_charconv::Read(first, last, value);
}

}  // namespace std
#endif
