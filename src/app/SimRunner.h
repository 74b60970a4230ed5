// One run of the game as `varn sim` and `varn replay` drive it: each listed mission is started from
// the mission map's button (unlocked for the run first when the player has not reached it), the
// driver plays, and the trace tells when a stage or mission ends. The run is over when every
// listed mission has ended and the game is back at a menu, or after the frame limit.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace varn {

class Button;
class InputDriver;
class Scene;
class SimInput;
class TraceRecorder;

class SimRunner {
public:
    static constexpr int kRunnerFinger = 9;  // the finger that presses the menus' buttons
    // A stage that goes on longer than this (game seconds) is abandoned through the pause menu.
    static constexpr double kStageTimeLimit = 900;
    // Frames the menus may take to offer the next mission's button before the run gives up.
    static constexpr int64_t kMenuFrameLimit = 3600;

    struct Config {
        std::vector<int> missions;
        std::optional<int64_t> maxFrames;
        bool progress = true;  // a line on stderr per stage and mission
    };

    // The runner reads trace's lines from here on; trace must outlive it or be quiet once it is gone.
    SimRunner(Scene& scene, SimInput& input, TraceRecorder& trace, InputDriver* driver, Config config);

    void BeforeFrame();
    void AfterFrame();
    bool Finished() const { return finished; }
    // Why the run stopped early ("" when every mission ended).
    const std::string& StopReason() const { return stopReason; }
    int64_t ObjectsMax() const { return objectsMax; }

private:
    enum class Phase { Menus, Starting, Playing, Closing, Done };

    void MenuStep();
    void PlayingStep();
    bool TryClick(const char* method, std::optional<int> argument = {});
    void Click(const Button& button);
    void ForceUnlock(int mission);
    void Hear(const nlohmann::ordered_json& line);
    void ReadEvents();
    void OnStageEnd(const std::string& result, int mission, int stage);
    void Census(int mission, int stage);
    void EndMission(const std::string& result);
    void Stop(const std::string& reason);
    void Progress(const std::string& line) const;
    int UnlockedLevels() const;

    Scene& scene;
    SimInput& input;
    TraceRecorder& trace;
    InputDriver* driver;
    Config config;

    Phase phase = Phase::Menus;
    size_t next = 0;      // index into config.missions
    int current = -1;     // the mission being started or played
    bool forced = false;  // the current mission was unlocked by the run
    int64_t clickUpFrame = 0;
    int64_t phaseSince = 0;  // frame the phase began
    double stageStart = 0;
    int stageIndex = -1;
    double nextHeartbeat = 0;
    bool abandoning = false;
    std::vector<std::string> stageResults;
    std::deque<nlohmann::ordered_json> heard;  // stage and content lines not yet acted on
    bool finished = false;
    std::string stopReason;
    int64_t objectsMax = 0;
};

}  // namespace varn
