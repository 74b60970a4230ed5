// The options of `varn sim`, as read from its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varn {

struct SimOptions {
    std::string dataDir;  // empty: a fresh temporary folder
    std::optional<uint32_t> seed;
    bool autoplay = false;
    bool monkey = false;        // random touches, drags and keys instead of the autopilot
    std::string inputFile;      // a record file whose inputs are played
    std::vector<int> missions;  // empty: all
    std::string ads;            // "ready", "none", "flaky"; empty: as the settings say
    std::optional<int64_t> maxFrames;
    std::string recordFile;
    std::string traceFile;
    std::string timelineFile;
    std::string reportFile;  // empty: standard output
    bool quiet = false;

    // The arguments after "sim"; nothing, with the reason in error, when they are bad.
    static std::optional<SimOptions> Parse(const std::vector<std::string>& args, std::string& error);
    // "0", "0,2" or "all" (an empty list).
    static std::optional<std::vector<int>> ParseMissions(const std::string& text, std::string& error);
    // The missions as the command line gives them: "all" or "0,2".
    static std::string MissionsText(const std::vector<int>& missions);
};

}  // namespace varn
