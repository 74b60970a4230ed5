// Every JSON file the program reads comes through here: a regular file of bounded size, nested
// no deeper than the game's own files ever need, every refusal naming the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace varn {

class JsonFile {
public:
    // The largest real file (the scene) is about 160 KB; a long run's record a few MB.
    static constexpr std::uintmax_t MaxBytes = 64u << 20;
    // The scene nests objects about twenty deep, everything else about ten.
    static constexpr int MaxDepth = 100;

    // The text of a regular file of at most MaxBytes. On failure nullopt, and error says
    // "cannot read FILE: why" (missing, not a regular file, too large, an I/O error).
    static std::optional<std::string> ReadText(const std::filesystem::path& file, std::string& error);

    // The document in text; source names it in error ("SOURCE: why"). A syntax error, a number
    // beyond a double and nesting deeper than MaxDepth are refused. The message gives the place
    // and never quotes the text (a settings file holds the advert key).
    template <class Json = nlohmann::json>
    static std::optional<Json> Parse(std::string_view text, const std::string& source, std::string& error) {
        if (!CheckDepth(text, source, error)) return std::nullopt;
        try {
            return Json::parse(text);
        } catch (const nlohmann::json::exception& e) {
            error = source + ": " + Describe(e);
            return std::nullopt;
        }
    }

    // ReadText, then Parse.
    template <class Json = nlohmann::json>
    static std::optional<Json> Read(const std::filesystem::path& file, std::string& error) {
        const std::optional<std::string> text = ReadText(file, error);
        if (!text) return std::nullopt;
        return Parse<Json>(*text, file.string(), error);
    }

    // Throwing forms, for loaders whose errors are exceptions: std::runtime_error with the same text.
    static nlohmann::json ReadOrThrow(const std::filesystem::path& file);
    static nlohmann::json ParseOrThrow(std::string_view text, const std::string& source);

private:
    static bool CheckDepth(std::string_view text, const std::string& source, std::string& error);
    static std::string Describe(const nlohmann::json::exception& e);
};

}  // namespace varn
