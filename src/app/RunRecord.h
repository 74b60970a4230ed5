// A record file: everything a sim run depends on (format version, options, seeds, the starting
// preferences and settings) and every input event stamped with its frame, so that `varn replay`
// can play the same run again. See docs/formats/record.md.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/InputEvent.h"

namespace varn {

struct RunRecord {
    static constexpr const char* kFormat = "varn-record";
    static constexpr int kVersion = 1;

    // Options of the recorded run.
    std::vector<int> missions;  // empty: all
    std::string ads;            // empty: as the settings say
    std::optional<int64_t> maxFrames;
    bool autoplay = false;
    bool monkey = false;
    // Seeds: the game's stream, the autopilot's, the monkey's and the advert simulation's.
    uint32_t seed = 0;
    uint32_t autopilotSeed = 0;
    uint32_t monkeySeed = 0;
    uint32_t adsSeed = 0;
    int screenWidth = 540;
    int screenHeight = 960;
    std::map<std::string, int> prefs;                    // the store as the run began
    nlohmann::json settings = nlohmann::json::object();  // the data folder's settings.json
    int64_t frames = 0;                                  // how long the run was
    std::vector<InputEvent> inputs;

    bool Save(const std::string& path, std::string& error) const;
    // Nothing, with the file and field named in error, when the file is not a record.
    static std::optional<RunRecord> Load(const std::string& path, std::string& error);
    static std::optional<RunRecord> FromJson(const nlohmann::json& j, std::string& error);
    std::string ToText() const;
};

}  // namespace varn
