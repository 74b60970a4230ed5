/*
 * Merges a file of overrides into a JSON tree of defaults and answers typed lookups by dotted key.
 * Load reads both files and passes them to FromJson, where MergeOver lets an override through only
 * if the default has that key and the kinds fit. The getters walk the merged tree with Find and
 * check the kind again, falling back to the caller's default. Problems are logged and loading goes
 * on.
 */
#include "platform/content/Settings.h"

#include <climits>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/content/JsonFile.h"
#include "platform/core/Log.h"

namespace varn {

using nlohmann::json;

namespace {

// Names and keys come from files: quote and escape them so a log line stays one line.
std::string Quoted(std::string_view text) {
    // Indent -1 keeps the output on one line, and the replace handler swaps invalid UTF-8 for a
    // replacement character where dump would otherwise throw.
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

const char* KindName(const json& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list";
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "true or false";
    // Has to precede is_number, which is also true for whole numbers.
    if (value.is_number_integer()) return "a whole number";
    if (value.is_number()) return "a number";
    return "null";
}

// Whole-number settings are read as int.
bool InIntRange(const json& value) {
    // Unsigned values are compared as unsigned first: read as int64_t, 18446744073709551615 would
    // turn into -1 and pass. 3000000000 is refused, being above INT_MAX.
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    return value.is_number_integer() && value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX;
}

// Whether a value read from a file may stand in for this default.
bool Fits(const json& defaultValue, const json& value) {
    // A null default sets no kind, so whatever the override holds is accepted.
    if (defaultValue.is_null()) return true;
    // Numbers are handled before the type comparison because JSON keeps 5, -5 and 5.0 as three
    // different types. A default of 60 takes -1 but not 59.5; a default of 1.5 also takes 2.
    if (defaultValue.is_number_integer()) return InIntRange(value);
    if (defaultValue.is_number()) return value.is_number();
    return defaultValue.type() == value.type();
}

// Copies overrides onto base key by key, keeping the default wherever the kind does not fit.
// Log lines name the key, never the value: the advert key is a secret.
void MergeOver(json& base, const json& overrides, const std::string& prefix, const std::string& source) {
    // Walks the overrides and adds no key to base. Objects are merged member by member, while a
    // list is replaced as a whole.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        // The full dotted path is for the log; the lookup uses the bare key at this level.
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        const auto found = base.find(it.key());
        if (found == base.end()) {
            Log::Warning(source + ": unknown setting " + Quoted(key) + " ignored");
        } else if (found->is_object() && it->is_object()) {
            // Recurses into the member in place, so members the override leaves out keep their
            // defaults.
            MergeOver(*found, *it, key, source);
        } else if (found->is_number_integer() && it->is_number_integer() && !InIntRange(*it)) {
            // Comes before the Fits test, which would also refuse the value but report "should be
            // a whole number, not a whole number".
            Log::Error(source + ": setting " + Quoted(key) + " is out of range; using the default");
        } else if (!Fits(*found, *it)) {
            Log::Error(source + ": setting " + Quoted(key) + " should be " + KindName(*found) + ", not " +
                       KindName(*it) + "; using the default");
        } else {
            *found = *it;
        }
    }
}

// The JSON object in file; nullopt when it is missing (an error only when required) or broken.
std::optional<json> ReadObject(const std::filesystem::path& file, bool required) {
    std::error_code missing;
    // The error_code form does not throw; a file whose existence cannot be determined counts as
    // missing. A required file skips this test, so its absence is reported by the read below.
    if (!required && !std::filesystem::exists(file, missing)) return std::nullopt;
    std::string error;
    const std::optional<json> document = JsonFile::Read(file, error);
    if (!document) {
        Log::Error(error + "; using the default settings");
        return std::nullopt;
    }
    if (!document->is_object()) {
        Log::Error("Settings file " + file.string() + " does not hold a JSON object; using the defaults");
        return std::nullopt;
    }
    return document;
}

}  // namespace

Settings Settings::Load(const std::filesystem::path& defaultsFile,
                        const std::filesystem::path& overrideFile) {
    // A file that could not be used becomes an empty object, so the merge still runs.
    const json defaults = ReadObject(defaultsFile, true).value_or(json::object());
    const json overrides = ReadObject(overrideFile, false).value_or(json::object());
    return FromJson(defaults, overrides, "Settings file " + overrideFile.string());
}

// values stays an object whatever comes in. With no usable defaults there are no known keys, so
// each override is dropped with a warning.
Settings Settings::FromJson(const json& defaults, const json& values, const std::string& source) {
    Settings settings;
    if (defaults.is_object()) settings.values = defaults;
    if (values.is_object()) MergeOver(settings.values, values, "", source);
    return settings;
}

// Returns a pointer into values, or null if a part is absent or the path goes on below something
// that is not an object. A key that itself contains a dot cannot be reached.
const json* Settings::Find(std::string_view key) const {
    const json* node = &values;
    while (true) {
        const size_t dot = key.find('.');
        // "window.width" has its dot at 6: the first round steps into "window" and drops 7
        // characters, the second finds "width" and returns it.
        const std::string part(key.substr(0, dot));
        if (!node->is_object()) return nullptr;
        const auto found = node->find(part);
        if (found == node->end()) return nullptr;
        node = &*found;
        if (dot == std::string_view::npos) return node;
        key.remove_prefix(dot + 1);
    }
}

// Nothing remembers that a key was reported, so each failing lookup logs again.
void Settings::LogWrongType(std::string_view key, const char* wanted) const {
    Log::Error("Setting " + Quoted(key) + " is not " + wanted + "; using the default");
}

// An absent key gives the default silently. A key that holds null counts as present, so it is
// logged as the wrong type.
std::string Settings::GetString(std::string_view key, const std::string& defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    if (!value->is_string()) {
        LogWrongType(key, "a string");
        return defaultValue;
    }
    return value->get<std::string>();
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    // Checked here although the merge checks overrides, because the defaults are taken over
    // unchecked. 3.0 is refused as well.
    if (!InIntRange(*value)) {
        LogWrongType(key, "a whole number in range");
        return defaultValue;
    }
    return value->get<int>();
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    // Whole numbers pass too, so a setting written as 2 reads as 2.0f.
    if (!value->is_number()) {
        LogWrongType(key, "a number");
        return defaultValue;
    }
    return value->get<float>();
}

bool Settings::GetBool(std::string_view key, bool defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    // Numbers are not converted: 0 and 1 give the default and an error.
    if (!value->is_boolean()) {
        LogWrongType(key, "true or false");
        return defaultValue;
    }
    return value->get<bool>();
}

bool Settings::Has(std::string_view key) const {
    // True for a key of any kind, null included, so a typed getter may still fall back to its
    // default.
    return Find(key) != nullptr;
}

}  // namespace varn
