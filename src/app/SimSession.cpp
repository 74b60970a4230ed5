/*
 * Plays one whole simulated or replayed run of the game and writes the outputs asked for. Run
 * readies a data folder, starts the engine on it, checks the level file, loads the scene and steps
 * it at a fixed frame time, while the runner presses the menu buttons and an input driver plays.
 * Trace lines feed the report and the timeline as frames go by, and both are written after the
 * loop. The small guard structs undo in their destructors what they set up, so their order of
 * declaration in Run matters. A failure before the loop ends the run at once; a lost output after
 * it raises the exit code and the other outputs are still tried.
 */
#include "app/SimSession.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/Autopilot.h"
#include "app/GameWorld.h"
#include "app/InputPlayback.h"
#include "app/LevelsCheckCommand.h"
#include "app/Monkey.h"
#include "app/RunReport.h"
#include "app/SimInput.h"
#include "app/SimOptions.h"
#include "app/SimRunner.h"
#include "app/Timeline.h"
#include "app/TraceRecorder.h"
#include "data/ObjectPoolManager.h"
#include "data/VarnLevels.h"
#include "flow/GameManager.h"
#include "flow/VarnLevelManager.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/content/DataFolders.h"
#include "platform/content/EngineStartup.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/Settings.h"
#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/OutputFile.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/GameInput.h"
#include "platform/ui/UIEventSystem.h"

namespace varn {

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Game time per step, whatever the wall clock does: 3600 frames are 60 game seconds.
constexpr double kFrameTime = 1.0 / 60.0;

void Fail(const std::string& message) {
    std::fprintf(stderr, "varn sim: %s\n", message.c_str());
}

// An absent file counts as an empty object. For a file that exists, the result and the error text
// are those of JsonFile::Read.
std::optional<nlohmann::json> ReadJsonFile(const fs::path& file, std::string& error) {
    std::error_code missing;
    if (!fs::exists(file, missing)) return nlohmann::json::object();  // no file: no overrides
    return JsonFile::Read(file, error);
}

// A setting whose name says it is secret, in any letter case: the advert app key, and whatever
// key, secret, password or token a misspelt or nested entry holds.
bool LooksSecret(std::string name) {
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
    // The words match anywhere in the lowered name, so "AdAppKey" becomes "adappkey" and counts as
    // secret.
    for (const char* word : {"key", "secret", "password", "token"}) {
        if (name.find(word) != std::string::npos) return true;
    }
    return false;
}

// Goes by names, not values: a matching entry is dropped with everything below it, and the others
// are searched in turn. Array elements have no names, so they are just searched.
void RemoveSecrets(nlohmann::json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end();) {
            if (LooksSecret(it.key())) {
                // erase returns the entry after the removed one, so the iterator is not advanced
                // again here.
                it = value.erase(it);
            } else {
                RemoveSecrets(*it);
                ++it;
            }
        }
    } else if (value.is_array()) {
        for (nlohmann::json& element : value) RemoveSecrets(element);
    }
}

// The data folder's own settings, as a record keeps them: without any secret, at any depth.
nlohmann::json RecordableSettings(const fs::path& dataFolder) {
    // A file that cannot be read, or whose top level is not an object, gives the same empty object
    // as a missing file.
    std::string error;
    std::optional<nlohmann::json> s = ReadJsonFile(dataFolder / Settings::FileName, error);
    if (!s || !s->is_object()) return nlohmann::json::object();
    RemoveSecrets(*s);
    return *s;
}

// The data folder for the run: the one given, else a fresh temporary one (removed afterwards).
struct DataFolder {
    fs::path path;
    bool temporary = false;
    ~DataFolder() {
        // A folder given by the caller stays; the flag is set just for the one Run makes itself.
        if (!temporary) return;
        // The log's file is reset before the tree is removed, in case the log lies inside it. The
        // error_code overload keeps remove_all from throwing out of a destructor.
        Log::SetFile("");
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// A replay gets the settings and preferences the recorded run began with. A folder that already
// holds something else is left alone: nothing of a player's is overwritten.
// The run's advert network: the local one, available as --ads says (else as the settings say),
// drawing on the run's own advert stream. Put back to the game's own when the run ends.
struct AdsForTheRun {
    // A non-empty forced value wins over the setting, and an absent setting reads as "ready". The
    // factory captures availability and seed by value, so it does not depend on this object's
    // fields, and each network it makes starts from the same seed.
    AdsForTheRun(EngineContext& engine, const std::string& forced, uint32_t seed) : engine(engine) {
        const std::string text =
            forced.empty() ? engine.GameSettings().GetString(AdNetwork::AvailabilitySetting, "ready")
                           : forced;
        AdNetwork::Availability availability = AdNetwork::Availability::Ready;
        AdNetwork::ParseAvailability(text, availability);
        engine.SetAdNetworkFactory([availability, seed](Scene& scene) -> std::unique_ptr<AdNetwork> {
            return std::make_unique<LocalAdNetwork>(scene, availability, seed);
        });
    }
    ~AdsForTheRun() { engine.SetAdNetworkFactory({}); }
    AdsForTheRun(const AdsForTheRun&) = delete;
    AdsForTheRun& operator=(const AdsForTheRun&) = delete;
    EngineContext& engine;
};

// Counts the error lines of the log while the run lasts.
struct ErrorCount {
    int count = 0;
    // The listener holds this object's address. Hence the deleted copies, and the destructor that
    // takes the listener off before the address goes stale.
    explicit ErrorCount(LogOutput& log) : log(log) {
        log.SetListener([this](LogLevel level, std::string_view) {
            if (level == LogLevel::Error) ++count;
        });
    }
    ~ErrorCount() { log.SetListener({}); }
    ErrorCount(const ErrorCount&) = delete;
    ErrorCount& operator=(const ErrorCount&) = delete;
    LogOutput& log;
};

// The first place where a replay went another way than its record (the runner's clicks are made
// afresh, so a game that plays differently shows there), or -1.
int64_t FirstDifference(const std::vector<InputEvent>& recorded, const std::vector<InputEvent>& replayed) {
    // Compares the common beginning first, then the lengths. Recorded frames 10, 50 against
    // replayed 10, 40 give 40, the earlier of the differing pair; recorded 10, 50 against just 10
    // give 50, the first event the shorter list lacks.
    const size_t n = std::min(recorded.size(), replayed.size());
    for (size_t i = 0; i < n; ++i) {
        if (!(recorded[i] == replayed[i])) return std::min(recorded[i].frame, replayed[i].frame);
    }
    if (recorded.size() == replayed.size()) return -1;
    return recorded.size() > n ? recorded[n].frame : replayed[n].frame;
}

// An existing file is compared with its secrets removed, as the record was, so a difference in
// secret entries alone does not matter. Without a file, the recorded settings are written, or
// nothing if there were none.
bool PrepareSettings(const RunRecord& setup, const fs::path& folder, std::string& error) {
    const fs::path file = folder / Settings::FileName;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        if (RecordableSettings(folder) == setup.settings) return true;
        error = file.string() + " differs from the recorded run's settings; give an empty data folder";
        return false;
    }
    if (setup.settings.empty()) return true;
    std::ofstream out(file);
    // Covers a failed open as well, since writing to a stream that did not open fails too.
    if (!(out << setup.settings.dump(2) << '\n')) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// Three cases: the store already equals the record, it holds something else and is refused, or it
// is empty and gets the recorded entries.
bool PreparePrefs(PrefsStore& prefs, const RunRecord& setup, std::string& error) {
    const std::map<std::string, int> held = prefs.Entries();
    if (held == setup.prefs) return true;
    if (!held.empty()) {
        error =
            prefs.Path() + " holds other saves than the recorded run began with; give an empty data folder";
        return false;
    }
    for (const auto& [key, value] : setup.prefs) prefs.SetInt(key, value);
    return true;
}

// The file the game will load is the one checked: a data folder's copy comes before the packaged one.
bool ContentIsClean() {
    // The check's output is collected and shown only on failure.
    std::ostringstream out, err;
    if (LevelsCheckCommand::Run({VarnLevels::GameFile().string()}, out, err) == 0) return true;
    Fail("the level file has problems:\n" + out.str() + err.str());
    return false;
}

std::map<std::string, int> PoolSizes() {
    std::map<std::string, int> out;
    ObjectPoolManager* pools = ObjectPoolManager::Instance.Get();
    if (!pools) return out;
    for (const Pool& p : pools->pools) {
        // Lists are fetched by tag, so a repeated tag would give the same list again; the first
        // one is enough.
        if (out.count(p.tag)) continue;
        const auto list = pools->getWholeList(p.tag);
        out[p.tag] = list ? static_cast<int>(list->size()) : 0;
    }
    return out;
}

// Mission numbers the game has; all of them for an empty list.
std::optional<std::vector<int>> ResolveMissions(const std::vector<int>& asked) {
    const VarnLevelManager* levels = VarnLevelManager::Instance();
    const int total = levels ? levels->TotalLevels : 0;
    if (total < 1) {
        Fail("the scene has no VarnLevelManager with missions to play");
        return std::nullopt;
    }
    // The order asked for and any repeats are kept: 2, 0, 2 plays mission 2 twice.
    std::vector<int> out = asked;
    if (out.empty()) {
        for (int m = 0; m < total; ++m) out.push_back(m);
    }
    for (int m : out) {
        if (m >= total) {
            Fail("--missions: there is no mission " + std::to_string(m) + "; the game has " +
                 std::to_string(total) + " (0 to " + std::to_string(total - 1) + ")");
            return std::nullopt;
        }
    }
    return out;
}
}  // namespace

// The seed fills the high 32 bits and the stream the low ones, so different pairs enter the mixing
// as different numbers: seed 1 with stream 2 starts as 0x0000000100000002. Unsigned arithmetic
// wraps, and the low half of the result is returned, so the same pair gives the same seed on each
// run.
uint32_t SimSession::DerivedSeed(uint32_t seed, uint32_t stream) {
    // splitmix64 of the pair: streams that share nothing with the game's.
    uint64_t z = (static_cast<uint64_t>(seed) << 32 | stream) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

// Takes setup by value because a recorded run fills in its prefs, settings, frames and inputs
// before saving it.
int SimSession::Run(RunRecord setup, Mode mode, const std::string& dataDir, const Outputs& outputs,
                    Display* display) {
    const auto wallStart = std::chrono::steady_clock::now();
    EngineContext engine;
    ErrorCount errors(engine.Logs());  // from the start: a store moved aside at start-up counts
    // Declared after engine and errors, so it is destroyed before them: a temporary folder goes
    // while the engine is still alive.
    DataFolder folder;
    if (dataDir.empty()) {
        const std::optional<fs::path> temporary = DataFolders::MakeTemporary("varn-sim");
        if (!temporary) return 2;
        folder.path = *temporary;
        folder.temporary = true;
    } else {
        folder.path = dataDir;
    }
    std::string error;
    std::error_code ec;
    fs::create_directories(folder.path, ec);
    // Settings are a plain file and can be placed before the engine starts on the folder.
    // Preferences go through the engine's own store, so they have to wait until it has started.
    if (mode == Mode::Replay && !PrepareSettings(setup, folder.path, error)) {
        Fail(error);
        return 2;
    }
    engine.Logs().SetConsoleLevel(LogLevel::Warning);
    if (!EngineStartup::Start(engine, folder.path)) return 2;
    if (mode == Mode::Replay) {
        if (!PreparePrefs(engine.Prefs(), setup, error)) {
            Fail(error);
            return 2;
        }
    } else {
        // Taken before the game runs, so that the record holds the state the run began with and
        // not what it changed.
        setup.prefs = engine.Prefs().Entries();
        setup.settings = RecordableSettings(folder.path);
    }
    engine.SetResources(std::make_unique<ResourceStore>(engine.Folders().Resources()));
    if (!ContentIsClean()) return 2;

    // Made before the scene and outside its block, so the factory is in place while the scene
    // exists and is reset after the scene is gone.
    const AdsForTheRun ads(engine, setup.ads, setup.adsSeed);
    // Seeded before the scene loads, so that draws from this generator during loading repeat as
    // well.
    engine.GameRandom().Seed(setup.seed);
    engine.View().SetSize(setup.screenWidth, setup.screenHeight);

    int exitCode = 0;
    {
        Scene scene(engine);
        TraceRecorder trace(scene.time);
        if (!outputs.trace.empty() && !trace.WriteTo(outputs.trace, error)) {
            Fail(error);
            return 1;
        }
        RunReport report;
        // The readers are added before the trace is installed, so that they miss no line of the
        // load.
        trace.AddReader([&report](const Json& line) { report.Read(line); });
        std::optional<Timeline> timeline;
        if (!outputs.timeline.empty()) {
            timeline.emplace();
            trace.AddReader([&timeline](const Json& line) { timeline->Read(line); });
        }
        trace.Install(engine.Trace());
        UIEventSystem& ui = scene.AddSystem<UIEventSystem>(scene);
        // Built on the UI event system, which therefore has to exist first.
        SimInput& input = scene.AddSystem<SimInput>(ui);
        if (display && !display->Open(scene)) return 1;
        GameWorld::AddSystems(scene, std::make_unique<NullAudioBackend>());
        if (!GameWorld::LoadScene(scene, GameWorld::MainSceneFile(engine))) {
            Fail("the game's scene does not load (see the error above)");
            return 2;
        }
        // Needs the loaded scene, as the number of missions comes from its level manager.
        const std::optional<std::vector<int>> missions = ResolveMissions(setup.missions);
        if (!missions) return 2;

        std::unique_ptr<InputDriver> driver;
        // The autopilot comes before the monkey, and both are for recording. A replay ignores
        // those flags and plays the recorded events back, whoever made them. With none of the
        // three the runner gets a null driver.
        if (mode == Mode::Record && setup.autoplay) {
            driver = std::make_unique<Autopilot>(setup.autopilotSeed);
        } else if (mode == Mode::Record && setup.monkey) {
            driver = std::make_unique<Monkey>(setup.monkeySeed);
        } else if (!setup.inputs.empty()) {
            driver = std::make_unique<InputPlayback>(setup.inputs);
        }
        SimRunner runner(scene, input, trace, driver.get(), {*missions, setup.maxFrames, !outputs.quiet});
        while (!runner.Finished()) {
            runner.BeforeFrame();
            // BeforeFrame may itself end the run; then no further frame is simulated or counted.
            if (runner.Finished()) break;
            scene.Frame(kFrameTime);
            runner.AfterFrame();
            if (engine.App().QuitRequested()) break;  // the home screen's quit button
            if (display) {
                display->AfterFrame(scene);
                if (display->QuitRequested()) break;
            }
        }
        if (!runner.StopReason().empty()) exitCode = 2;
        if (mode == Mode::Replay) {
            // A replay cut short is compared as far as it went.
            const int64_t ran = scene.time.frameCount;
            // Suppose the record has 1000 frames. A run of 600 is compared on the events up to
            // frame 600, and its length is not held against it. A run of 1010 is warned about even
            // if all events agree. The warning leaves the exit code as it is.
            const bool whole = ran >= setup.frames;
            std::vector<InputEvent> recorded;
            for (const InputEvent& e : setup.inputs) {
                if (e.frame <= ran) recorded.push_back(e);
            }
            const int64_t at = FirstDifference(recorded, input.Applied());
            if (at >= 0 || (whole && ran != setup.frames)) {
                Log::Warning("replay: the run went another way than the recorded one" +
                             (at >= 0 ? " from frame " + std::to_string(at) : std::string()) + " (it ran " +
                             std::to_string(scene.time.frameCount) + " frames, the record " +
                             std::to_string(setup.frames) + ")");
            }
        }

        RunReport::Totals totals;
        totals.seed = setup.seed;
        totals.frames = scene.time.frameCount;
        totals.gameSeconds = scene.time.time;
        totals.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        totals.missions = *missions;
        const GameManager* game = GameManager::Instance();
        totals.coinsNow = game ? game->Coins() : 0;
        totals.prefs = engine.Prefs().Entries();
        totals.pools = PoolSizes();
        totals.objectsMax = runner.ObjectsMax();
        Json summary = report.Finish(totals);
        // Errors logged after this point, while the outputs are written, are not in the report's
        // count.
        summary["log_errors"] = errors.count;
        const std::string text = summary.dump(2) + "\n";
        if (outputs.report.empty()) {
            if (!(std::cout << text << std::flush)) {
                Fail("cannot write the report to the standard output");
                // max keeps a 2 from an early stop from being lowered to 1.
                exitCode = std::max(exitCode, 1);
            }
        } else if (!OutputFile::Write(outputs.report, text, error)) {
            Fail("the report is lost: " + error);
            exitCode = std::max(exitCode, 1);
        }
        if (timeline && !timeline->Write(outputs.timeline, error)) {
            Fail("the timeline is lost: " + error);
            exitCode = std::max(exitCode, 1);
        }
        if (mode == Mode::Record && !outputs.record.empty()) {
            setup.frames = scene.time.frameCount;
            // What was really applied is saved, not the inputs the run was given.
            setup.inputs = input.Applied();
            if (!setup.Save(outputs.record, error)) {
                Fail("the record is lost: " + error);
                exitCode = std::max(exitCode, 1);
            }
        }
        if (display) exitCode = std::max(exitCode, display->Close(scene));
        // Uninstalled and closed before the scene is cleared, so that the teardown adds no lines
        // to the trace.
        trace.Uninstall();
        if (!trace.Close(error)) {
            Fail("the trace is lost: " + error);
            exitCode = std::max(exitCode, 1);
        }
        scene.Clear();
    }
    return exitCode;
}

}  // namespace varn
