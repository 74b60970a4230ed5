/*
 * Reads the command line of a windowed run, builds the engine, window and scene from it, and
 * drives the frames until the run ends. Control goes from Parse through startup and ApplySettings
 * to the systems added to the scene, then to a frame loop that calls PlayRun::Frame until it
 * returns false and PlayRun::Finish at the end. All that the frames need lives in one shared
 * PlayRun, because the loop's callbacks may outlast the call that set them up. The order of setup
 * matters: settings exist only after startup, systems borrow the window and each other, and the
 * demo's recorder must be there before the status that forwards to it.
 */
#include "app/PlayCommand.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "app/Autopilot.h"
#include "app/FrameTimer.h"
#include "app/GameWorld.h"
#include "app/PageStatus.h"
#include "app/SimInput.h"
#include "app/SimRunner.h"
#include "app/SimSession.h"
#include "app/TraceRecorder.h"
#include "flow/VarnLevelManager.h"
#include "platform/audio/MixerBackend.h"
#include "platform/content/DataFolders.h"
#include "platform/content/EngineStartup.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/Settings.h"
#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/FramePacer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/DevOverlay.h"
#include "platform/ui/Haptics.h"
#include "platform/ui/SdlInput.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/VibrationMotor.h"

namespace varn {

namespace {

constexpr int kMaxWindowEdge = 16384;

// Succeeds only when the whole text is one number: "12x", " 12", "+12" and an empty text all fail,
// and so does a value too large for T. An unsigned T also refuses a minus sign. After a failure
// out may still have changed, as "12x" leaves 12 in it, so callers must go by the result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The finite check is needed because from_chars reads "inf" and "nan" as numbers.
bool ParseSeconds(const std::string& text, double& out) {
    return ParseNumber(text, out) && std::isfinite(out) && out >= 0;
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
    // is not wholly a number.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= kMaxWindowEdge && height <= kMaxWindowEdge;
}

}  // namespace

std::optional<PlayCommand::Options> PlayCommand::Parse(const std::vector<std::string>& args,
                                                       std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Looks ahead without moving i, and gives null past the last argument; the branches below
        // step over what they used.
        auto value = [&](size_t offset = 1) -> const std::string* {
            return i + offset < args.size() ? &args[i + offset] : nullptr;
        };
        if (a == "--fullscreen") {
            o.fullscreen = true;
            continue;
        }
        if (a == "--window" || a == "--seed" || a == "--data-dir" || a == "--quit-after" || a == "--scene") {
            const std::string* v = value();
            if (!v) {
                error = a + " needs a value";
                return std::nullopt;
            }
            // Steps onto the value, and the loop's own ++i then steps past it. Whatever follows
            // the option is taken as its value, even a text that begins with dashes.
            ++i;
            if (a == "--window" && !ParseWindowSize(*v, o.windowWidth, o.windowHeight)) {
                error = "--window wants WIDTHxHEIGHT in points, such as 540x960, not '" + *v + "'";
                return std::nullopt;
            }
            if (a == "--window") o.windowGiven = true;
            // The seed is parsed as uint32_t, so -1 and 4294967296 are both refused rather than
            // wrapped round.
            if (a == "--seed") {
                uint32_t seed = 0;
                if (!ParseNumber(*v, seed)) {
                    error = "--seed wants a whole number from 0 to 4294967295, not '" + *v + "'";
                    return std::nullopt;
                }
                o.seed = seed;
            }
            if (a == "--scene") o.sceneFile = *v;
            if (a == "--data-dir") {
                if (v->empty()) {
                    error = "--data-dir wants a folder";
                    return std::nullopt;
                }
                o.dataDir = *v;
            }
            if (a == "--quit-after") {
                double s = 0;
                if (!ParseSeconds(*v, s)) {
                    error = "--quit-after wants seconds, not '" + *v + "'";
                    return std::nullopt;
                }
                o.quitAfter = s;
            }
            continue;
        }
        if (a == "--screenshot-at") {
            const std::string* seconds = value(1);
            const std::string* file = value(2);
            if (!seconds || !file) {
                error = "--screenshot-at needs seconds and a file";
                return std::nullopt;
            }
            double s = 0;
            if (!ParseSeconds(*seconds, s)) {
                error = "--screenshot-at wants seconds, not '" + *seconds + "'";
                return std::nullopt;
            }
            if (file->empty()) {
                error = "--screenshot-at wants a file name";
                return std::nullopt;
            }
            // Time and file are set together, after both have passed, so a screenshot time never
            // comes without a file name.
            o.screenshotAt = s;
            o.screenshotFile = *file;
            // Two values were used; the loop's ++i moves on from the second.
            i += 2;
            continue;
        }
        if (a == "--autoplay") {
            o.autoplay = true;
            continue;
        }
        if (a == "--status-probe") {
            o.statusProbe = true;
            continue;
        }
        error = "unknown option '" + a + "'";
        return std::nullopt;
    }
    // Checked after the loop because the two options may come in either order. Equal times pass: 5
    // and 5 is accepted, 5 and 3 is not.
    if (o.screenshotAt && o.quitAfter && *o.screenshotAt > *o.quitAfter) {
        error = "--screenshot-at comes after --quit-after: the run would end first";
        return std::nullopt;
    }
    return o;
}

void PlayCommand::ApplySettings(Options& options, const Settings& settings) {
    if (!options.windowGiven) {
        const Options defaults;
        const int width = settings.GetInt("window.width", defaults.windowWidth);
        const int height = settings.GetInt("window.height", defaults.windowHeight);
        // Width and height stand or fall together: a width of 0 with a height of 800 leaves both
        // at the defaults, 540x960, rather than mixing the two sources.
        if (width >= 1 && height >= 1 && width <= kMaxWindowEdge && height <= kMaxWindowEdge) {
            options.windowWidth = width;
            options.windowHeight = height;
        } else {
            Log::Error("Settings: window " + std::to_string(width) + "x" + std::to_string(height) +
                       " lies outside 1 to " + std::to_string(kMaxWindowEdge) + " points; using " +
                       std::to_string(defaults.windowWidth) + "x" + std::to_string(defaults.windowHeight));
        }
    }
    // --fullscreen only turns it on; without it the settings say.
    if (!options.fullscreen) options.fullscreen = settings.GetBool("window.fullscreen", false);
}

namespace {

// Everything one run of the game owns. The frames may run after PlayCommand::Run has returned (a
// browser page calls them), so they own it rather than Run's stack. The scene comes after the
// window it draws into, so it goes first, and the context they both use outlives them.
struct PlayRun {
    // The scene is built on the engine, so engine has to stay declared above scene: members are
    // constructed in the order of their declaration, whatever the initialiser list says.
    PlayRun() : scene(engine) {}

    EngineContext engine;
    PlayCommand::Options options;
    std::unique_ptr<Window> window;
    Scene scene;
    // Points at the system that Run adds to the scene. Frame and Finish use it without a null
    // check, so it must be set before the loop starts, and not used once the scene is cleared.
    Renderer* renderer = nullptr;
    std::unique_ptr<PageStatus> status;
    std::unique_ptr<TraceRecorder> trace;
    std::unique_ptr<Autopilot> autopilot;
    // Declared after trace and autopilot, which it is given to work with, so that it is destroyed
    // before them.
    std::unique_ptr<SimRunner> runner;
    FramePacer pacer;
    std::chrono::steady_clock::time_point started;
    int exitCode = 0;
    static constexpr double kSlowFrameMs = 20;
    int slowFrames = 0;
    double longestFrameMs = 0;

    // False once the run is over: the window closed, the game quit, or the time asked for is up.
    bool Frame() {
        // A request to quit ends the run before another frame is drawn.
        if (window->QuitRequested() || engine.App().QuitRequested()) return false;
        // The runner brackets the scene's frame with BeforeFrame and AfterFrame. Once it has
        // finished, BeforeFrame is no longer called, yet the game goes on running.
        if (runner && !runner->Finished()) runner->BeforeFrame();
        const double dt = pacer.Wait(scene.time.targetFrameRate);
        // The clock starts after the pacer's wait, so that idle time is not counted as frame work.
        const auto frameStart = std::chrono::steady_clock::now();
        const SpriteCache& pictures = renderer->Sprites();
        // The cache's totals run on from frame to frame; the share of this frame is the difference
        // between the readings before and after it.
        const double rasterisingBefore = pictures.RasterizeSeconds();
        const int rasterisedBefore = pictures.RasterizeCount();
        scene.Frame(dt);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
        NoteFrame(ms, (pictures.RasterizeSeconds() - rasterisingBefore) * 1000,
                  pictures.RasterizeCount() - rasterisedBefore);
        if (scene.time.frameCount == 1) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
            Log::Info("Play: first frame drawn " + std::to_string(ms.count()) + " ms after start");
        }
        if (runner) runner->AfterFrame();
        // The small tolerance absorbs rounding in the summed frame times: a clock at 2.9999999
        // counts as having reached 3, where an exact comparison would run one more frame.
        return !(options.quitAfter && scene.time.unscaledTime >= *options.quitAfter - 1e-6);
    }

    // A frame over the budget that rasterised pictures is named with what it cost, so that a picture
    // missed by a stage's build shows in the log.
    void NoteFrame(double ms, double rasterisingMs, int rasterised) {
        // Strictly over the budget: a frame of exactly 20 ms is not slow.
        if (ms <= kSlowFrameMs) return;
        ++slowFrames;
        longestFrameMs = std::max(longestFrameMs, ms);
        // The frame already counts as slow by now; only the log line is left out when no picture
        // was rasterised in it.
        if (rasterised == 0) return;
        Log::Info("Play: frame " + std::to_string(scene.time.frameCount) + " took " + Rounded(ms) + " ms, " +
                  Rounded(rasterisingMs) + " ms of it rasterising " + std::to_string(rasterised) +
                  (rasterised == 1 ? " picture" : " pictures"));
    }

    // To the nearest whole millisecond: 20.4 reads "20" and 20.5 reads "21".
    static std::string Rounded(double ms) { return std::to_string(std::lround(ms)); }

    // Runs once the loop has ended. The summary and the screenshot check come first because both
    // read the renderer, which belongs to the scene cleared at the end.
    void Finish() {
        Log::Info("Play: ended after " + std::to_string(scene.time.frameCount) + " frames, " +
                  std::to_string(scene.time.unscaledTime) + " s; " + std::to_string(slowFrames) +
                  " frames over " + Rounded(kSlowFrameMs) + " ms (the longest " + Rounded(longestFrameMs) +
                  " ms), " + std::to_string(renderer->Sprites().LateRasterizeCount()) +
                  " pictures rasterised in play after a stage's build");
        if (options.screenshotAt && !renderer->ScreenshotWritten()) {
            Log::Error("Play: no screenshot was written to " + options.screenshotFile);
            // The code reaches the caller where Run returns after the loop; a loop that outlasts
            // Run sets it too late for that.
            exitCode = 1;
        }
        if (trace) trace->Uninstall();
        // Destroying the status takes its callback out of the probe while the scene that callback
        // reads is still whole.
        status.reset();
        scene.Clear();
    }
};

}  // namespace

int PlayCommand::Run(const std::vector<std::string>& args) {
    // Taken before anything else, so that the time logged for the first frame includes parsing,
    // startup and loading.
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    std::optional<Options> options = Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "varn play: %s\n", error.c_str());
        return 2;
    }
    const auto run = std::make_shared<PlayRun>();
    run->started = started;
    EngineContext& engine = run->engine;
    // Folders, log file, preferences and settings; sprites and prefabs from the assets found.
    if (!EngineStartup::Start(engine, options->dataDir)) return 2;
    // Has to follow startup, which loads the settings, and come before the window is opened with
    // the resulting size.
    ApplySettings(*options, engine.GameSettings());
    // The demo plays in a scratch copy of the player's saves: what it unlocks, wins and spends is
    // gone when it ends, and the player's own store is left as it was.
    if (options->autoplay) engine.SetPrefs(engine.Prefs().ScratchCopy());
    engine.SetResources(std::make_unique<ResourceStore>(engine.Folders().Resources()));
    // A given seed is used as it is, 0 included, since the optional tells 0 from no seed.
    // Otherwise one is drawn, and the log line below lets that run's seed be passed to --seed
    // later.
    const uint32_t seed = options->seed ? *options->seed : std::random_device{}();
    engine.GameRandom().Seed(seed);
    Log::Info("Play: seed " + std::to_string(seed));

    std::unique_ptr<Window> window =
        Window::Open({options->windowWidth, options->windowHeight, options->fullscreen, "Varn"});
    if (!window) return 1;
    const GameView view = window->View();
    // The game is told the size of the view the window really has, which can differ from the size
    // asked for.
    engine.View().SetSize(view.width, view.height);
    // A hit on the player buzzes the phone, where it has a motor.
    Haptics::SetBackend(VibrationMotor::Backend());

    // Copied only now, with the settings merged in; Frame and Finish read this copy after the
    // local one may be gone.
    run->options = *options;
    // The window moves into the run before any system is added, because the systems below keep
    // using it through the run.
    run->window = std::move(window);
    Scene& scene = run->scene;
    // The page's tests read the frame work: the timer goes first, to see each frame begin.
    const FrameTimer* timer = options->statusProbe ? &scene.AddSystem<FrameTimer>() : nullptr;
    Renderer& renderer = scene.AddSystem<Renderer>(*run->window);
    run->renderer = &renderer;
    if (options->screenshotAt) renderer.ScreenshotAt(*options->screenshotAt, options->screenshotFile);
    // The event system comes before the input that is handed it, and the demo's SimInput further
    // down feeds the same one, so both kinds of press meet there.
    UIEventSystem& ui = scene.AddSystem<UIEventSystem>(scene);
    SdlInput& input = scene.AddSystem<SdlInput>(*run->window, ui);
    scene.AddSystem<UIRenderer>(renderer, *run->window);
    input.SetOverlay(&scene.AddSystem<DevOverlay>(renderer));
    GameWorld::AddSystems(scene, MixerBackend::CreateOrNull());
    const std::filesystem::path sceneFile = options->sceneFile.empty()
                                                ? GameWorld::MainSceneFile(engine)
                                                : std::filesystem::path(options->sceneFile);
    // Leaving here destroys the PlayRun with all that was built so far, as no loop callback holds
    // it yet.
    if (!GameWorld::LoadScene(scene, sceneFile)) return 2;

    // The demo: the autopilot plays every mission, started from the mission map as in a sim,
    // and the game stays on its menus when they are done. A person's input still counts.
    if (options->autoplay) {
        SimInput& thumb = scene.AddSystem<SimInput>(ui);
        run->trace = std::make_unique<TraceRecorder>(scene.time);
        run->trace->Install(engine.Trace());
        // The autopilot's seed is derived from the run's, so the same --seed gives it the same
        // seed again.
        run->autopilot = std::make_unique<Autopilot>(SimSession::DerivedSeed(seed, 1));
        std::vector<int> missions;
        const VarnLevelManager* levels = VarnLevelManager::Instance();
        // With three levels the list is 0, 1, 2; without a level manager it stays empty.
        for (int m = 0; m < (levels ? levels->TotalLevels : 0); ++m) missions.push_back(m);
        run->runner = std::make_unique<SimRunner>(scene, thumb, *run->trace, run->autopilot.get(),
                                                  SimRunner::Config{missions, std::nullopt, false});
    }
    // The status goes on last: it passes each event on to the demo's recorder.
    if (options->statusProbe) {
        run->status = std::make_unique<PageStatus>(scene, *run->window, timer);
        // Without --autoplay there is no recorder, and the null passed here means events are
        // counted but not forwarded.
        run->status->Install(run->trace.get());
    }

    // Both callbacks hold the shared pointer, which keeps the run alive for as long as the loop
    // keeps either of them.
    FrameLoop::Run([run] { return run->Frame(); }, [run] { run->Finish(); });
    // On the desktop the loop has ended here; in a browser page it has just begun.
    return run->exitCode;
}

}  // namespace varn
