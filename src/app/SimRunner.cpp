/*
 * Takes a run through the configured missions as a state machine: Menus, Starting, Playing,
 * Closing, and back to Menus or on to Done. BeforeFrame acts on the current phase and queues
 * input; AfterFrame reads the trace lines that Hear has collected, and these show when stages
 * begin and end. Menus are worked by queued finger presses on buttons that ScreenButtons finds.
 * The runner adds its own lines to the same trace, from which the report is built. The last
 * mission, the frame limit or Stop sets finished.
 */
#include "app/SimRunner.h"

#include <algorithm>
#include <cstdio>

#include "app/InputDriver.h"
#include "app/InputEvent.h"
#include "app/ScreenButtons.h"
#include "app/SimInput.h"
#include "app/TraceRecorder.h"
#include "data/ObjectPoolManager.h"
#include "flow/VarnLevelManager.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIEventSystem.h"

namespace varn {

namespace {
constexpr int64_t kStartFrameLimit = 600;  // frames from the mission button to the stage's start
constexpr double kHeartbeat = 60;          // game seconds between progress lines within a stage

const UIEventSystem& Ui(const Scene& scene) {
    return *scene.GetSystem<UIEventSystem>();
}

// Counts t itself, so a transform without children gives 1.
int64_t TreeSize(const Transform& t) {
    int64_t n = 1;
    for (const Transform* child : t.Children()) n += TreeSize(*child);
    return n;
}

std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}
}  // namespace

SimRunner::SimRunner(Scene& scene, SimInput& input, TraceRecorder& trace, InputDriver* driver, Config config)
    : scene(scene), input(input), trace(trace), driver(driver), config(std::move(config)) {
    // The reader captures this, so the runner must stay alive and in place for as long as the
    // trace may call it.
    trace.AddReader([this](const nlohmann::ordered_json& line) { Hear(line); });
}

int SimRunner::UnlockedLevels() const {
    // Nothing stored reads as 0, so mission 0 never needs forcing.
    return scene.Engine().Prefs().GetInt(VarnLevelManager::UNLOCKEDLEVELS, 0);
}

void SimRunner::BeforeFrame() {
    if (finished) return;
    // While a click's Up is still to come, the phase steps wait, so that one click cannot run into
    // another. The driver below still gets its turn.
    const bool clicking = clickUpFrame > scene.time.frameCount;
    if (!clicking) {
        switch (phase) {
            case Phase::Menus:
                MenuStep();
                break;
            case Phase::Playing:
                PlayingStep();
                break;
            case Phase::Closing:
                // The end panel (or a menu) is up once its buttons can be pressed.
                if (ScreenButtons::FindPressable(scene, Ui(scene), "OnMenuButtonPressed") ||
                    ScreenButtons::FindPressable(scene, Ui(scene), "OnMapButtonPressed") ||
                    ScreenButtons::FindPressable(scene, Ui(scene), "StartMission")) {
                    // next already points past the mission that just ended, so this asks whether
                    // another one remains.
                    phase = next < config.missions.size() ? Phase::Menus : Phase::Done;
                    phaseSince = scene.time.frameCount;
                }
                break;
            case Phase::Starting:
                // A stage_start line is what normally ends this phase. Entered at frame 100, it
                // gives up at frame 701.
                if (scene.time.frameCount - phaseSince > kStartFrameLimit) {
                    Log::Warning("sim: mission " + std::to_string(current) +
                                 " did not start after its button was pressed; pressing it again");
                    // MenuStep moved on when it pressed the button; stepping back makes it choose
                    // the same mission again.
                    --next;
                    phase = Phase::Menus;
                    phaseSince = scene.time.frameCount;
                }
                break;
            case Phase::Done:
                finished = true;
                return;
        }
    }
    // Silent while a stage is being abandoned, so that its input does not mix with the runner's
    // presses in the pause menu.
    if (driver && !abandoning) driver->Decide(scene, input, phase == Phase::Playing);
}

void SimRunner::AfterFrame() {
    objectsMax = std::max<int64_t>(objectsMax, static_cast<int64_t>(scene.ObjectCount()));
    // Read before the heartbeat check, so that a stage begun in this frame has already set its own
    // start and next heartbeat.
    ReadEvents();
    if (phase == Phase::Playing && scene.time.time >= nextHeartbeat) {
        // Moved on by a fixed step and not set from the present time, so the lines stay near 60,
        // 120 and 180 seconds without drifting.
        nextHeartbeat += kHeartbeat;
        Progress("mission " + std::to_string(current) + " stage " + std::to_string(stageIndex) + ": " +
                 std::to_string(static_cast<int>(scene.time.time - stageStart)) + " s in" +
                 (stageResults.empty() ? "" : " (so far: " + Join(stageResults) + ")"));
    }
    // No mission_end is added here, so a mission still open keeps its "timeout" in the report.
    if (config.maxFrames && scene.time.frameCount >= *config.maxFrames && !finished) {
        Progress("frame limit reached at frame " + std::to_string(scene.time.frameCount));
        finished = true;
    }
}

// ---- the menus

bool SimRunner::TryClick(const char* method, std::optional<int> argument) {
    // True means that a click was queued; the screen answers in later frames.
    Button* b = ScreenButtons::FindPressable(scene, Ui(scene), method, argument);
    if (!b) return false;
    Click(*b);
    return true;
}

// Queued at frame 100, the finger goes down in 101 and up in 102, both at the same point.
// clickUpFrame then holds the phase steps back in frame 101 and lets them go on in 102.
void SimRunner::Click(const Button& button) {
    const Vector2 at = ScreenButtons::Centre(button);
    InputEvent e;
    e.source = InputEvent::Source::Runner;
    e.pointer = kRunnerFinger;
    e.position = at;
    e.kind = InputEvent::Kind::Down;
    e.frame = scene.time.frameCount + 1;
    input.Queue(e);
    e.kind = InputEvent::Kind::Up;
    e.frame = scene.time.frameCount + 2;
    input.Queue(e);
    clickUpFrame = e.frame;
}

// Storing the mission's own number is enough, as MenuStep forces just those above the stored
// level. The forced flag goes into mission_start, so the report shows that the mission was not
// earned.
void SimRunner::ForceUnlock(int mission) {
    scene.Engine().Prefs().SetInt(VarnLevelManager::UNLOCKEDLEVELS, mission);
    forced = true;
    Log::Info("sim: mission " + std::to_string(mission) + " unlocked for the run");
}

// Makes one move towards the next mission's button and returns; a later call looks at the screen
// again and goes on from there. Since no path through the menus is remembered, it works from
// whichever known screen is showing.
void SimRunner::MenuStep() {
    if (next >= config.missions.size()) {
        phase = Phase::Done;
        return;
    }
    // A notice over the menus (saves that cannot be written) is read and closed first.
    if (TryClick("OnMessageButtonPressed")) return;
    const int mission = config.missions[next];
    // Reset for a different mission only: a retry of the same one must still be reported as
    // forced.
    if (current != mission) {
        current = mission;
        forced = false;
    }
    // Tried before the unlock check, so a mission whose button can already be pressed is never
    // forced.
    if (TryClick("StartMission", mission)) {
        ++next;
        stageResults.clear();
        trace.Add("mission_start", {{"mission", mission}, {"forced_unlock", forced}});
        Progress("mission " + std::to_string(mission) + ": started" +
                 (forced ? " (unlocked for the run)" : ""));
        phase = Phase::Starting;
        phaseSince = scene.time.frameCount;
        return;
    }
    if (mission > UnlockedLevels() && !forced) {
        ForceUnlock(mission);
        // A map already open shows its buttons as they were: go home and open it again.
        if (ScreenButtons::Find(scene, "StartMission", mission)) TryClick("SetHomeScreen");
        return;
    }
    if (TryClick("OnMapButtonPressed") || TryClick("OnMenuButtonPressed")) return;
    // The button is shown but cannot be pressed, so the map is left and opened afresh.
    if (ScreenButtons::Find(scene, "StartMission", mission) && TryClick("SetHomeScreen")) return;
    // Counted from entering the phase and not from the last click, so going round the menus in
    // circles ends too.
    if (scene.time.frameCount - phaseSince > kMenuFrameLimit) {
        Stop("the menus never offered mission " + std::to_string(mission) + "'s button on the mission map");
    }
}

// ---- a mission

void SimRunner::PlayingStep() {
    // The pause press was queued once, when the stage was given up. The menu button may not be
    // pressable yet, so it is tried at each step until the stage's end is read and EndMission
    // clears the flag.
    if (abandoning) {
        TryClick("OnMenuButtonPressed");
        return;
    }
    // stageIndex is -1 between stages, when there is no running stage to time.
    if (stageIndex >= 0 && scene.time.time - stageStart > kStageTimeLimit) {
        Progress("mission " + std::to_string(current) + " stage " + std::to_string(stageIndex) +
                 ": no end after " + std::to_string(static_cast<int>(kStageTimeLimit)) +
                 " s; abandoning it through the pause menu");
        // Must stand in the trace before the stage_end that the quit brings, since RunReport uses
        // it to turn that "quit" into a "timeout".
        trace.Add("watchdog", {{"mission", current}, {"stage", stageIndex}});
        abandoning = true;
        InputEvent e;
        e.source = InputEvent::Source::Runner;
        e.kind = InputEvent::Kind::Press;
        e.button = InputButton::Pause;
        input.Queue(e);
    }
}

void SimRunner::Hear(const nlohmann::ordered_json& line) {
    const auto name = line.find("event");
    if (name == line.end() || !name->is_string()) return;
    const std::string& event = name->get_ref<const std::string&>();
    // Just stored here, for ReadEvents to act on. The runner's own lines, such as census and
    // mission_end, are not among these names, so they do not come back to it.
    if (event == "content_error" || event == "stage_start" || event == "stage_end") heard.push_back(line);
}

// Acted on after the frame that made them, when the stage they tell of is in the scene.
void SimRunner::ReadEvents() {
    while (!heard.empty()) {
        // Moved out before the pop, which destroys the front element.
        const nlohmann::ordered_json e = std::move(heard.front());
        heard.pop_front();
        const std::string name = e.value("event", "");
        if (name == "content_error") {
            // The game cannot go on with this mission: the run ends here, as a content error.
            Stop("content error: " + e.value("message", std::string("a stage cannot be built")));
            return;
        }
        if (name == "stage_start") {
            Census(e.value("mission", current), e.value("stage", 0));
            stageIndex = e.value("stage", 0);
            stageStart = scene.time.time;
            nextHeartbeat = stageStart + kHeartbeat;
            // The mission's first stage ends the wait; later stages begin with the phase already
            // Playing.
            if (phase == Phase::Starting) phase = Phase::Playing;
        } else if (name == "stage_end" && phase == Phase::Playing) {
            OnStageEnd(e.value("result", ""), e.value("mission", current), e.value("stage", stageIndex));
        }
    }
}

// What the scene holds just after a stage is built: over many missions it shows whether anything
// is left behind or keeps growing.
void SimRunner::Census(int mission, int stage) {
    nlohmann::ordered_json pools = nlohmann::ordered_json::object();
    int64_t pooled = 0;  // objects in the pools' copies, their children counted
    if (ObjectPoolManager* manager = ObjectPoolManager::Instance.Get()) {
        for (const Pool& p : manager->pools) {
            // Pools that share a tag share one list, looked up by that tag, and counting it again
            // would inflate the total.
            if (pools.contains(p.tag)) continue;
            const auto copies = manager->getWholeList(p.tag);
            pools[p.tag] = copies ? static_cast<int>(copies->size()) : 0;
            if (!copies) continue;
            for (const GameObject* copy : *copies) pooled += copy ? TreeSize(copy->transform) : 0;
        }
    }
    trace.Add("census", {{"mission", mission},
                         {"stage", stage},
                         {"objects", static_cast<int64_t>(scene.ObjectCount())},
                         {"pooled_objects", pooled},
                         {"pools", pools}});
}

void SimRunner::OnStageEnd(const std::string& result, int mission, int stage) {
    // The same rule as in RunReport::StageEnd, so progress lines and report agree.
    const std::string shown = abandoning && result == "quit" ? "timeout" : result;
    stageResults.push_back(shown);
    Progress("mission " + std::to_string(mission) + " stage " + std::to_string(stage) + ": " + shown +
             " after " + std::to_string(static_cast<int>(scene.time.time - stageStart)) + " s (game time " +
             std::to_string(static_cast<int>(scene.time.time)) + " s)");
    // Stops the time limit until the next stage_start sets a new stage.
    stageIndex = -1;
    // Stages count from 0: were levelSize 3, winning 0 or 1 would leave the phase Playing for the
    // next stage, and winning 2 would end the mission.
    if (shown == "won" && stage < VarnLevelManager::levelSize - 1) return;
    if (shown == "won") {
        EndMission("success");
    } else if (shown == "died") {
        EndMission("fail");
    } else {
        EndMission(shown);  // quit or timeout
    }
}

void SimRunner::EndMission(const std::string& result) {
    trace.Add("mission_end", {{"mission", current}, {"result", result}});
    Progress("mission " + std::to_string(current) + ": " + result + " (" + Join(stageResults) + ")");
    // Lets the driver act again. The Closing phase then waits for a button that leads onwards
    // before the next mission is begun.
    abandoning = false;
    phase = Phase::Closing;
    phaseSince = scene.time.frameCount;
}

// Ends the run early without a mission_end line; stopReason keeps why.
void SimRunner::Stop(const std::string& reason) {
    Log::Error("sim: " + reason);
    stopReason = reason;
    finished = true;
}

void SimRunner::Progress(const std::string& line) const {
    // Standard error, because the report goes to standard output when no file is named for it.
    if (config.progress) std::fprintf(stderr, "sim: %s\n", line.c_str());
}

}  // namespace varn
