// Builds a message from pieces of text and whole numbers by appending, since g++ 12 warns falsely
// about long chains of literal + std::string.
#pragma once

#include <string>
#include <string_view>

namespace varn {

struct TextJoin {
    template <class... Parts>
    static std::string Of(const Parts&... parts) {
        std::string out;
        (Append(out, parts), ...);
        return out;
    }

private:
    static void Append(std::string& out, std::string_view part) { out += part; }
    static void Append(std::string& out, int number) { out += std::to_string(number); }
};

}  // namespace varn
