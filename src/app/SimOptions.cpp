/*
 * Reads the words after the sub-command from left to right into a SimOptions. Flags are set at
 * once; an option with a value consumes the next word, which SetValue checks and stores. The first
 * bad word ends the parse with its reason in error. Mission lists are turned from text to numbers
 * and back, an empty list standing for "all".
 */
#include "app/SimOptions.h"

#include <charconv>

namespace varn {

namespace {
// The whole text must be the number: "12x" stops at the x and fails, as do an empty text and one
// with a leading space or plus sign. A value too large for T fails through ec, and a minus sign is
// refused for unsigned types, so a seed of -1 or 4294967296 is an error.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// The options that take a value, and where it goes.
bool TakesValue(const std::string& a) {
    // Keep this list in step with SetValue, which returns true for a name it does not handle and
    // so would drop the value silently.
    return a == "--data-dir" || a == "--seed" || a == "--input" || a == "--missions" || a == "--ads" ||
           a == "--max-frames" || a == "--record" || a == "--trace" || a == "--timeline" || a == "--report";
}

bool SetValue(SimOptions& o, const std::string& a, const std::string& v, std::string& error) {
    if (v.empty()) {
        error = a + " wants a value, not an empty one";
        return false;
    }
    if (a == "--seed") {
        uint32_t seed = 0;
        if (!ParseNumber(v, seed)) {
            error = "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
            return false;
        }
        o.seed = seed;
    } else if (a == "--max-frames") {
        int64_t frames = 0;
        if (!ParseNumber(v, frames) || frames < 1) {
            error = "--max-frames wants a number of frames from 1, not '" + v + "'";
            return false;
        }
        o.maxFrames = frames;
    } else if (a == "--missions") {
        const auto missions = SimOptions::ParseMissions(v, error);
        if (!missions) return false;
        o.missions = *missions;
    } else if (a == "--ads") {
        if (v != "ready" && v != "none" && v != "flaky") {
            error = "--ads wants ready, none or flaky, not '" + v + "'";
            return false;
        }
        o.ads = v;
    } else if (a == "--data-dir") {
        o.dataDir = v;
    } else if (a == "--input") {
        o.inputFile = v;
    } else if (a == "--record") {
        o.recordFile = v;
    } else if (a == "--trace") {
        o.traceFile = v;
    } else if (a == "--timeline") {
        o.timelineFile = v;
    } else if (a == "--report") {
        o.reportFile = v;
    }
    return true;
}
}  // namespace

std::optional<std::vector<int>> SimOptions::ParseMissions(const std::string& text, std::string& error) {
    if (text == "all") return std::vector<int>{};
    std::vector<int> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // For "0,2" the comma at 1 gives "0", then start is 2 and the rest gives "2". An empty
        // part, as in "0,,2" or "0,", fails in ParseNumber. Order and repeats are kept.
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int m = 0;
        if (!ParseNumber(part, m) || m < 0) {
            error = "--missions wants 'all' or mission numbers from 0 separated by commas (0,2), not '" +
                    text + "'";
            return std::nullopt;
        }
        out.push_back(m);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string SimOptions::MissionsText(const std::vector<int>& missions) {
    if (missions.empty()) return "all";
    std::string out;
    for (int m : missions) {
        if (!out.empty()) out += ',';
        out += std::to_string(m);
    }
    return out;
}

std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--monkey") {
            o.monkey = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (TakesValue(a)) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            // The next word is taken as the value whatever it looks like: in "--seed --quiet" the
            // seed is "--quiet" and is refused. When an option is given twice, the later value
            // replaces the earlier.
            if (!SetValue(o, a, args[++i], error)) return std::nullopt;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop because the options may come in any order. Giving none of the three
    // is accepted.
    if (int(o.autoplay) + int(o.monkey) + int(!o.inputFile.empty()) > 1) {
        error = "--autoplay, --monkey and --input each say who plays; give one";
        return std::nullopt;
    }
    return o;
}

}  // namespace varn
