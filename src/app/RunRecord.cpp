/*
 * Writes a recorded run as JSON and reads it back with every field checked. ToText lays out the
 * settings of the run first and its input events last; FromJson takes them in turn, stops at the
 * first fault and names the field in error. Load wraps FromJson with the file access and puts the
 * path before the message. The two directions must stay in step: a key added to ToText needs its
 * reader in FromJson, and a change of layout needs a new kVersion, since no other version is
 * accepted.
 */
#include "app/RunRecord.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include "app/SimOptions.h"
#include "platform/content/JsonFile.h"
#include "platform/core/OutputFile.h"

namespace varn {

namespace {
using Json = nlohmann::ordered_json;

// Applies to width and height alike when a record is read.
constexpr int kMaxScreenSide = 16384;  // pixels: larger than any screen, small enough to draw

// Copies a required value out and reports a missing key and a wrong type separately. The library's
// get turns a fraction into an integer without complaint, so whole numbers go through ReadWhole
// instead.
template <class T>
bool Read(const nlohmann::json& j, const char* key, T& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end()) {
        error = std::string(key) + ": missing";
        return false;
    }
    try {
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        error = std::string(key) + ": wrong kind of value";
        return false;
    }
    return true;
}

// A whole number from lowest to highest; a fraction, a text or a number beyond them is an error
// that gives the range.
template <class T>
bool WholeIn(const nlohmann::json& value, const std::string& name, T lowest, T highest, T& out,
             std::string& error) {
    // The parser stores numbers from 0 up as unsigned and negative ones as signed, so each kind is
    // read in its own 64-bit type before the range check. The unsigned test comes first because
    // is_number_integer is true for both. A fraction matches neither branch, so even 1.0 is
    // refused.
    bool fits = false;
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        // These comparisons respect the sign: a plain one between -1 and an unsigned bound would
        // turn -1 into a huge number. The cast comes after the check, so it cannot cut anything
        // off.
        fits = std::cmp_greater_equal(u, lowest) && std::cmp_less_equal(u, highest);
        if (fits) out = static_cast<T>(u);
    } else if (value.is_number_integer()) {
        const int64_t s = value.get<int64_t>();
        fits = std::cmp_greater_equal(s, lowest) && std::cmp_less_equal(s, highest);
        if (fits) out = static_cast<T>(s);
    }
    if (!fits) {
        error = name + ": wants a whole number from " + std::to_string(lowest) + " to " +
                std::to_string(highest) + ", not " +
                (value.is_number() ? value.dump() : std::string("a JSON ") + value.type_name());
    }
    return fits;
}

// Like Read, but for whole numbers within a range; without given limits the range is all that T
// can hold.
template <class T>
bool ReadWhole(const nlohmann::json& j, const char* key, T& out, std::string& error,
               T lowest = std::numeric_limits<T>::min(), T highest = std::numeric_limits<T>::max()) {
    // On a value that is not an object find gives end, so that too is reported as a missing key.
    const auto it = j.find(key);
    if (it == j.end()) {
        error = std::string(key) + ": missing";
        return false;
    }
    return WholeIn(*it, key, lowest, highest, out, error);
}
}  // namespace

std::string RunRecord::ToText() const {
    Json head;
    head["format"] = kFormat;
    head["version"] = kVersion;
    Json options;
    options["missions"] = SimOptions::MissionsText(missions);
    // An empty choice is written as null, and FromJson turns null back into empty.
    options["ads"] = ads.empty() ? Json(nullptr) : Json(ads);
    options["max_frames"] = maxFrames ? Json(*maxFrames) : Json(nullptr);
    options["autoplay"] = autoplay;
    options["monkey"] = monkey;
    head["options"] = options;
    head["seeds"] = {{"game", seed}, {"autopilot", autopilotSeed}, {"monkey", monkeySeed}, {"ads", adsSeed}};
    head["screen"] = {screenWidth, screenHeight};
    head["frame_time"] = "1/60";
    head["prefs"] = Json::object();
    for (const auto& [key, value] : prefs) head["prefs"][key] = value;
    head["settings"] = settings;
    head["frames"] = frames;
    // The inputs one a line, so that a person can read and edit them.
    std::string text = head.dump(2);
    // The head is reopened to take one more key: without its brace and the line break before it,
    // the text ends in the last value, and the comma added next continues the object. This relies
    // on the head never being empty.
    text.pop_back();  // the closing brace
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    text += ",\n  \"inputs\": [";
    // The comma goes before each event except the first, so none is left after the last, which
    // JSON would not allow.
    for (size_t i = 0; i < inputs.size(); ++i) text += (i ? ",\n    " : "\n    ") + inputs[i].ToJson().dump();
    // With no events the bracket closes on the same line, as "inputs": [].
    text += inputs.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

bool RunRecord::Save(const std::string& path, std::string& error) const {
    return OutputFile::Write(path, ToText(), error);
}

std::optional<RunRecord> RunRecord::FromJson(const nlohmann::json& j, std::string& error) {
    RunRecord r;
    std::string format;
    int version = 0;
    // Read fills error when the key is missing or has the wrong type, but a value that is no
    // object or a different format leaves it empty, and the general message steps in. This needs
    // error to be empty on entry, which Load ensures with a fresh string.
    if (!j.is_object() || !Read(j, "format", format, error) || format != kFormat) {
        if (error.empty()) error = "format: not a varn record";
        return std::nullopt;
    }
    if (!ReadWhole(j, "version", version, error)) return std::nullopt;
    if (version != kVersion) {
        error = "version: " + std::to_string(version) + " is not the version this build reads (" +
                std::to_string(kVersion) + ")";
        return std::nullopt;
    }
    nlohmann::json options;
    if (!Read(j, "options", options, error)) return std::nullopt;
    if (!options.is_object()) {
        error = "options: an object is needed";
        return std::nullopt;
    }
    // Stands in when the key is missing, and goes through the same parser as a written value.
    std::string missions = "all";
    if (options.contains("missions") && !Read(options, "missions", missions, error)) {
        error = "options." + error;
        return std::nullopt;
    }
    const auto list = SimOptions::ParseMissions(missions, error);
    if (!list) {
        error = "options.missions: " + error;
        return std::nullopt;
    }
    r.missions = *list;
    if (options.contains("ads") && options["ads"].is_string()) r.ads = options["ads"].get<std::string>();
    // Empty passes as no choice made; any other text must be one of the three known words.
    if (!r.ads.empty() && r.ads != "ready" && r.ads != "none" && r.ads != "flaky") {
        error = "options.ads: '" + r.ads + "' is not ready, none or flaky";
        return std::nullopt;
    }
    // Missing and null both mean no limit, so maxFrames stays unset; a limit that is given must be
    // at least 1.
    if (options.contains("max_frames") && !options["max_frames"].is_null()) {
        int64_t frames = 0;
        if (!ReadWhole(options, "max_frames", frames, error, int64_t{1})) {
            error = "options." + error;
            return std::nullopt;
        }
        r.maxFrames = frames;
    }
    // A missing flag keeps the value a new RunRecord has; a present one must be a real boolean, so
    // 1 or "true" is refused.
    for (const auto& [key, flag] : {std::pair{"autoplay", &r.autoplay}, std::pair{"monkey", &r.monkey}}) {
        const auto it = options.find(key);
        if (it == options.end()) continue;
        if (!it->is_boolean()) {
            error = std::string("options.") + key + ": true or false is needed";
            return std::nullopt;
        }
        *flag = it->get<bool>();
    }
    nlohmann::json seeds;
    // The chain stops at the first failure, so error describes that one. The monkey seed may be
    // missing, the other three may not.
    if (!Read(j, "seeds", seeds, error) || !ReadWhole(seeds, "game", r.seed, error) ||
        !ReadWhole(seeds, "autopilot", r.autopilotSeed, error) ||
        !ReadWhole(seeds, "ads", r.adsSeed, error) ||
        (seeds.contains("monkey") && !ReadWhole(seeds, "monkey", r.monkeySeed, error))) {
        // If the whole object is missing the message already reads "seeds: missing"; the test
        // keeps it from becoming "seeds.seeds: missing".
        if (error.find("seeds") == std::string::npos) error = "seeds." + error;
        return std::nullopt;
    }
    nlohmann::json screen;
    if (!Read(j, "screen", screen, error)) return std::nullopt;
    if (!screen.is_array() || screen.size() != 2) {
        error = "screen: [width, height] in pixels is needed";
        return std::nullopt;
    }
    if (!WholeIn(screen[0], "screen[0]", 1, kMaxScreenSide, r.screenWidth, error) ||
        !WholeIn(screen[1], "screen[1]", 1, kMaxScreenSide, r.screenHeight, error))
        return std::nullopt;
    if (j.contains("prefs")) {
        if (!j["prefs"].is_object()) {
            error = "prefs: an object of whole numbers is needed";
            return std::nullopt;
        }
        for (const auto& [key, value] : j["prefs"].items()) {
            int stored = 0;
            // The limits are those of int, in which preferences are held, so a larger number is
            // refused rather than cut down.
            if (!WholeIn(value, "prefs." + key, std::numeric_limits<int>::min(),
                         std::numeric_limits<int>::max(), stored, error))
                return std::nullopt;
            r.prefs[key] = stored;
        }
    }
    if (j.contains("settings")) r.settings = j["settings"];
    if (!r.settings.is_object()) {
        error = "settings: an object is needed";
        return std::nullopt;
    }
    if (j.contains("frames") && !ReadWhole(j, "frames", r.frames, error, int64_t{0})) return std::nullopt;
    const auto inputs = j.find("inputs");
    if (inputs == j.end() || !inputs->is_array()) {
        error = "inputs: a list of input events is needed";
        return std::nullopt;
    }
    // One bad event rejects the whole record, because a replay without it would no longer be the
    // recorded run. The index in the message counts from 0.
    for (size_t i = 0; i < inputs->size(); ++i) {
        std::string why;
        const auto e = InputEvent::FromJson((*inputs)[i], why);
        if (!e) {
            error = "inputs[" + std::to_string(i) + "]: " + why;
            return std::nullopt;
        }
        r.inputs.push_back(*e);
    }
    return r;
}

std::optional<RunRecord> RunRecord::Load(const std::string& path, std::string& error) {
    const std::optional<nlohmann::json> j = JsonFile::Read(path, error);
    if (!j) return std::nullopt;
    std::string why;
    std::optional<RunRecord> r;
    try {
        // FromJson reports into why, so the path can be put before it below, as in "run.json:
        // seeds.game: missing".
        r = FromJson(*j, why);
    } catch (const nlohmann::json::exception& e) {  // a kind of value no check above foresaw
        // The throw left r empty, so this message takes the same way out as the others.
        why = std::string("a value of the wrong kind: ") + e.what();
    }
    if (!r) error = path + ": " + why;
    return r;
}

}  // namespace varn
