/*
 * Runs one input through the settings loader and reads the result back. The bytes are written as
 * the player's file, loaded together with the shipped defaults, and the merged settings are then
 * queried for the leaf keys of a separately parsed copy of those defaults. That copy and its path
 * are built on first use and kept for later runs.
 */
#include "SettingsFuzz.h"

#include <fstream>
#include <functional>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "platform/content/Settings.h"

namespace varn::fuzz {

namespace {

using nlohmann::json;

const std::filesystem::path& Defaults() {
    static const std::filesystem::path file =
        std::filesystem::path(VARN_SOURCE_DIR) / "assets" / "settings" / "defaults.json";
    return file;
}

const json& DefaultValues() {
    static const json values = json::parse(std::ifstream(Defaults()));
    return values;
}

// Calls read with every leaf key of the defaults ("window.width") and its default value.
void EachKey(const json& node, const std::string& prefix,
             const std::function<void(const std::string&, const json&)>& read) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object()) {
            EachKey(*it, key, read);
        } else {
            read(key, *it);
        }
    }
}

// The error count is taken after loading, so complaints about the input itself do not count, only
// those the getters cause. An integer default is read with both GetInt and GetFloat, since
// is_number also holds for integers; an array or null default is only checked for presence.
void ReadBack(const Settings& settings, const FuzzCheck& check) {
    const int before = check.LoggedErrors();
    EachKey(DefaultValues(), "", [&](const std::string& key, const json& value) {
        if (!settings.Has(key)) FuzzCheck::Fail("setting " + key + " is lost");
        if (value.is_string()) settings.GetString(key);
        if (value.is_number_integer()) settings.GetInt(key);
        if (value.is_number()) settings.GetFloat(key);
        if (value.is_boolean()) settings.GetBool(key);
    });
    if (check.LoggedErrors() != before) FuzzCheck::Fail("a setting read back with an error");
}

}  // namespace

void SettingsFuzz::Run(const uint8_t* data, size_t size) {
    const FuzzCheck check(Settings::FileName);
    const std::filesystem::path file = FuzzInput::Write(Settings::FileName, data, size);
    const Settings settings = Settings::Load(Defaults(), file);
    ReadBack(settings, check);
}

}  // namespace varn::fuzz
