// The game's settings: the player's settings.json over the packaged defaults, read by key.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace varn {

class Settings {
public:
    static constexpr const char* FileName = "settings.json";

    Settings() = default;
    // Reads defaultsFile, then overrideFile over it (a missing override is no error). A broken
    // file, or a key of the wrong type, is logged by file and key and the defaults kept for it.
    static Settings Load(const std::filesystem::path& defaultsFile,
                         const std::filesystem::path& overrideFile);
    // Values over defaults, merged the same way; source names the overrides in log lines.
    static Settings FromJson(const nlohmann::json& defaults, const nlohmann::json& values,
                             const std::string& source = "settings");

    // Keys may be paths into nested objects: "window.width". An absent key gives defaultValue;
    // a key of another type gives it too, with an error naming the key (never the value).
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    bool Has(std::string_view key) const;

private:
    const nlohmann::json* Find(std::string_view key) const;
    void LogWrongType(std::string_view key, const char* wanted) const;

    nlohmann::json values = nlohmann::json::object();
};

}  // namespace varn
