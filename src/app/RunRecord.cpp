#include "app/RunRecord.h"

#include <fstream>
#include <sstream>

#include "app/SimOptions.h"

namespace varn {

namespace {
using Json = nlohmann::ordered_json;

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
}  // namespace

std::string RunRecord::ToText() const {
    Json head;
    head["format"] = kFormat;
    head["version"] = kVersion;
    Json options;
    options["missions"] = SimOptions::MissionsText(missions);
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
    text.pop_back();  // the closing brace
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    text += ",\n  \"inputs\": [";
    for (size_t i = 0; i < inputs.size(); ++i) text += (i ? ",\n    " : "\n    ") + inputs[i].ToJson().dump();
    text += inputs.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

bool RunRecord::Save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!(out << ToText())) {
        error = "cannot write the record to " + path;
        return false;
    }
    return true;
}

std::optional<RunRecord> RunRecord::FromJson(const nlohmann::json& j, std::string& error) {
    RunRecord r;
    std::string format;
    int version = 0;
    if (!j.is_object() || !Read(j, "format", format, error) || format != kFormat) {
        if (error.empty()) error = "format: not a varn record";
        return std::nullopt;
    }
    if (!Read(j, "version", version, error)) return std::nullopt;
    if (version != kVersion) {
        error = "version: " + std::to_string(version) + " is not the version this build reads (" +
                std::to_string(kVersion) + ")";
        return std::nullopt;
    }
    nlohmann::json options;
    if (!Read(j, "options", options, error)) return std::nullopt;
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
    if (!r.ads.empty() && r.ads != "ready" && r.ads != "none" && r.ads != "flaky") {
        error = "options.ads: '" + r.ads + "' is not ready, none or flaky";
        return std::nullopt;
    }
    if (options.contains("max_frames") && options["max_frames"].is_number_integer())
        r.maxFrames = options["max_frames"].get<int64_t>();
    r.autoplay = options.value("autoplay", false);
    r.monkey = options.value("monkey", false);
    nlohmann::json seeds;
    if (!Read(j, "seeds", seeds, error) || !Read(seeds, "game", r.seed, error) ||
        !Read(seeds, "autopilot", r.autopilotSeed, error) || !Read(seeds, "ads", r.adsSeed, error) ||
        (seeds.contains("monkey") && !Read(seeds, "monkey", r.monkeySeed, error))) {
        if (error.find("seeds") == std::string::npos) error = "seeds." + error;
        return std::nullopt;
    }
    std::vector<int> screen;
    if (!Read(j, "screen", screen, error)) return std::nullopt;
    if (screen.size() != 2 || screen[0] < 1 || screen[1] < 1) {
        error = "screen: [width, height] in pixels is needed";
        return std::nullopt;
    }
    r.screenWidth = screen[0];
    r.screenHeight = screen[1];
    if (j.contains("prefs") && !Read(j, "prefs", r.prefs, error)) return std::nullopt;
    if (j.contains("settings")) r.settings = j["settings"];
    if (!r.settings.is_object()) {
        error = "settings: an object is needed";
        return std::nullopt;
    }
    if (j.contains("frames") && !Read(j, "frames", r.frames, error)) return std::nullopt;
    const auto inputs = j.find("inputs");
    if (inputs == j.end() || !inputs->is_array()) {
        error = "inputs: a list of input events is needed";
        return std::nullopt;
    }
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        error = path + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
    std::string why;
    auto r = FromJson(j, why);
    if (!r) error = path + ": " + why;
    return r;
}

}  // namespace varn
