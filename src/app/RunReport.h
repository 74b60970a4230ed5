// The JSON report of a sim run, built from its trace as it is made (Read each line, then Finish):
// per mission and stage the results, deaths, continues, kills and coins; the analytics events
// sent; and the state the run ended in.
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

    RunReport() = default;
    RunReport(const RunReport&) = delete;  // it points into its own missions
    RunReport& operator=(const RunReport&) = delete;

    void Read(const nlohmann::ordered_json& line);
    // The report once the run is over; a stage still open ends with the run.
    nlohmann::ordered_json Finish(const Totals& totals);

    // The report of a whole trace at once.
    static nlohmann::ordered_json Build(const std::vector<nlohmann::ordered_json>& events,
                                        const Totals& totals);
    // The same report without its one field that differs between equal runs (wall_seconds).
    static nlohmann::ordered_json WithoutWallClock(nlohmann::ordered_json report);

private:
    void MissionStart(const nlohmann::ordered_json& e);
    void StageStart(const nlohmann::ordered_json& e);
    void StageEnd(const nlohmann::ordered_json& e);
    void CloseStage(double t, int coins);
    void PlayerHit(const nlohmann::ordered_json& e);
    void Count(const char* field);

    nlohmann::ordered_json missions = nlohmann::ordered_json::array();
    nlohmann::ordered_json analytics = nlohmann::ordered_json::array();
    // The open mission and stage: always the last element of their arrays, re-pointed after a push.
    nlohmann::ordered_json* mission = nullptr;
    nlohmann::ordered_json* stage = nullptr;
    double stageStart = 0;
    bool watchdog = false;
};

}  // namespace varn
