#include "platform/content/JsonFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace varn {

std::optional<std::string> JsonFile::ReadText(const std::filesystem::path& file, std::string& error) {
    const std::string name = "cannot read " + file.string();
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(file, code);
    if (!std::filesystem::exists(status)) {
        error = name + ": " + std::strerror(ENOENT);
        return std::nullopt;
    }
    // A FIFO would block the reader forever and a device such as /dev/zero never ends.
    if (!std::filesystem::is_regular_file(status)) {
        error = name + ": not a regular file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (code || size > MaxBytes) {
        error = name + ": larger than " + std::to_string(MaxBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    text.reserve(size);
    // Read at most one byte beyond the limit, in case the file grew since it was measured.
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > MaxBytes) {
            error = name + ": larger than " + std::to_string(MaxBytes >> 20) + " MB";
            return std::nullopt;
        }
    }
    if (in.bad()) {
        error = name + ": " + std::strerror(EIO);
        return std::nullopt;
    }
    return text;
}

// One pass over the text counting open brackets outside strings; the library's parser builds
// nested values recursively, so depth is refused before it runs.
bool JsonFile::CheckDepth(std::string_view text, const std::string& source, std::string& error) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth) {
                error = source + ": nested deeper than " + std::to_string(MaxDepth) + " levels (at byte " +
                        std::to_string(i) + ")";
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::string JsonFile::Describe(const nlohmann::json::exception& e) {
    if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
        // "[json.exception.parse_error.101] parse error at line 1, column 9: syntax error while
        // parsing value - invalid literal; last read: 'TEXT'; expected ...": keep where and why,
        // drop the text it quotes.
        std::string what = parse->what();
        const size_t prefixEnd = what.find("] ");
        if (prefixEnd != std::string::npos) what.erase(0, prefixEnd + 2);
        const size_t lastRead = what.find("; last read:");
        if (lastRead != std::string::npos) {
            const size_t expected = what.rfind("; expected ");
            what = what.substr(0, lastRead) +
                   (expected != std::string::npos && expected > lastRead ? what.substr(expected) : "");
        }
        return "not valid JSON: " + what;
    }
    if (dynamic_cast<const nlohmann::json::out_of_range*>(&e)) {
        return "not valid JSON: a number beyond the range of a double";
    }
    return std::string("not valid JSON: ") + e.what();
}

nlohmann::json JsonFile::ReadOrThrow(const std::filesystem::path& file) {
    std::string error;
    std::optional<nlohmann::json> document = Read(file, error);
    if (!document) throw std::runtime_error(error);
    return std::move(*document);
}

nlohmann::json JsonFile::ParseOrThrow(std::string_view text, const std::string& source) {
    std::string error;
    std::optional<nlohmann::json> document = Parse(text, source, error);
    if (!document) throw std::runtime_error(error);
    return std::move(*document);
}

}  // namespace varn
