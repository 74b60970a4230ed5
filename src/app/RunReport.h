// The JSON report of a sim run, built from its trace: per mission and stage the results, deaths,
// continues, kills and coins; the analytics events sent; and the state the run ended in.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace varn {

class RunReport {
public:
    // What the trace does not say: the run's end state.
    struct Totals {
        uint32_t seed = 0;
        int64_t frames = 0;
        double gameSeconds = 0;
        double wallSeconds = 0;
        std::vector<int> missions;  // as asked for; one never started is reported as a timeout
        int coinsNow = 0;           // for a stage still open when the run stopped
        std::map<std::string, int> prefs;
        std::map<std::string, int> pools;  // tag -> copies made
        int64_t objectsMax = 0;
    };

    static nlohmann::ordered_json Build(const std::vector<nlohmann::ordered_json>& events,
                                        const Totals& totals);
    // The same report without its one field that differs between equal runs (wall_seconds).
    static nlohmann::ordered_json WithoutWallClock(nlohmann::ordered_json report);
};

}  // namespace varn
