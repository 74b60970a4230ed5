/*
 * Folds trace events, in the order they come, into a JSON tree of missions and their stages. Two
 * pointers mark the mission and stage still open; the handlers write through them, and stage
 * events that come while no stage is open are dropped. Finish closes a stage left open, adds
 * entries for missions that never began and moves the arrays out beside the run's totals. Build
 * does the same for a trace already held in full.
 */
#include "app/RunReport.h"

#include <algorithm>

#include "app/TraceRecorder.h"

namespace varn {

using Json = nlohmann::ordered_json;

void RunReport::MissionStart(const Json& e) {
    Json m;
    m["mission"] = e.value("mission", 0);
    m["forced_unlock"] = e.value("forced_unlock", false);
    m["result"] = "timeout";
    m["stages"] = Json::array();
    missions.push_back(std::move(m));
    // Taken after the push, which may move the array's elements. The stage pointer is cleared
    // because it would still lead into the mission before.
    mission = &missions.back();
    stage = nullptr;
}

void RunReport::StageStart(const Json& e) {
    if (!mission) return;
    Json s;
    s["stage"] = e.value("stage", 0);
    s["result"] = "timeout";
    s["game_seconds"] = 0.0;
    s["deaths"] = 0;
    s["continues"] = 0;
    s["enemies_killed"] = 0;
    s["coins_end"] = 0;
    s["player_damage"] = Json::object();
    (*mission)["stages"].push_back(std::move(s));
    stage = &(*mission)["stages"].back();
    stageStart = e.value("t", 0.0);
    // The flag belongs to one stage: an earlier stage's watchdog must not turn this one's "quit"
    // into a "timeout".
    watchdog = false;
}

void RunReport::StageEnd(const Json& e) {
    if (!stage) return;
    // After a watchdog the runner itself leaves through the pause menu, so that "quit" is a
    // timeout. Another result, such as "won", stands even then.
    const std::string result = e.value("result", "");
    (*stage)["result"] = watchdog && result == "quit" ? "timeout" : result;
    CloseStage(e.value("t", 0.0), e.value("coins", 0));
}

void RunReport::CloseStage(double t, int coins) {
    (*stage)["game_seconds"] = TraceRecorder::RoundSeconds(t - stageStart);
    (*stage)["coins_end"] = coins;
    stage = nullptr;
}

// What hurt the player this stage: damage summed by what dealt it.
void RunReport::PlayerHit(const Json& e) {
    if (!stage || e.value("side", "") != "player") return;
    // A dealer's first hit creates a null entry, hence the number check below. Hits of 2 and 3 by
    // the same dealer add up to 5.
    Json& by = (*stage)["player_damage"][e.value("by", "unknown")];
    by = (by.is_number() ? by.get<double>() : 0.0) + e.value("damage", 0.0);
}

// The field must be one that StageStart set to 0: get<int> throws on a null.
void RunReport::Count(const char* field) {
    if (stage) (*stage)[field] = (*stage)[field].get<int>() + 1;
}

void RunReport::Read(const Json& e) {
    const std::string name = e.value("event", "");
    if (name == "mission_start") {
        MissionStart(e);
    } else if (name == "stage_start") {
        StageStart(e);
    } else if (name == "stage_end") {
        StageEnd(e);
    } else if (name == "death") {
        Count(e.value("side", "") == "player" ? "deaths" : "enemies_killed");
    } else if (name == "hit") {
        PlayerHit(e);
    } else if (name == "continue") {
        Count("continues");
    } else if (name == "watchdog") {
        watchdog = true;
    } else if (name == "mission_end") {
        if (mission) (*mission)["result"] = e.value("result", "timeout");
        mission = nullptr;
        stage = nullptr;
    } else if (name == "analytics") {
        analytics.push_back(e.value("name", ""));
    }
}

Json RunReport::Build(const std::vector<Json>& events, const Totals& totals) {
    RunReport report;
    for (const Json& e : events) report.Read(e);
    return report.Finish(totals);
}

// A mission whose end is not seen keeps its "timeout".
Json RunReport::Finish(const Totals& totals) {
    // Must come before missions grows below, as the push could move what stage points into. The
    // stage keeps the "timeout" it began with.
    if (stage) CloseStage(totals.gameSeconds, totals.coinsNow);
    mission = nullptr;
    // Missions asked for but never started.
    std::vector<int> started;
    for (const Json& m : missions) started.push_back(m["mission"].get<int>());
    for (int m : totals.missions) {
        auto it = std::find(started.begin(), started.end(), m);
        if (it != started.end()) {
            // Matched one for one, so repeats count: asked for 0, 2, 2 with 0 and 2 started, one
            // more entry for 2 is added.
            started.erase(it);
            continue;
        }
        Json entry;
        entry["mission"] = m;
        entry["forced_unlock"] = false;
        entry["result"] = "timeout";
        entry["stages"] = Json::array();
        missions.push_back(std::move(entry));
    }

    Json r;
    r["seed"] = totals.seed;
    r["frames"] = totals.frames;
    r["game_seconds"] = TraceRecorder::RoundSeconds(totals.gameSeconds);
    r["wall_seconds"] = TraceRecorder::RoundSeconds(totals.wallSeconds);
    r["missions"] = std::move(missions);
    r["analytics"] = std::move(analytics);
    r["prefs"] = Json::object();
    for (const auto& [key, value] : totals.prefs) r["prefs"][key] = value;
    r["pools"] = Json::object();
    for (const auto& [tag, copies] : totals.pools) r["pools"][tag] = copies;
    r["objects_max"] = totals.objectsMax;
    missions = Json::array();  // moved into the report
    analytics = Json::array();
    return r;
}

// Works on its own copy, so a caller that passes an lvalue keeps the field.
Json RunReport::WithoutWallClock(Json report) {
    report.erase("wall_seconds");
    return report;
}

}  // namespace varn
