// The platform's services for one running game: the folders it reads and writes, its resources,
// preferences and settings, input, the game view's size, the game's random stream, the cameras,
// and the outside services (browser, analytics). The program's entry (play, sim, replay, a test)
// owns one and hands it to its scene; components reach it through Component::Engine(). Nothing
// here is process-wide, so two scenes with two contexts run side by side in one process.
#pragma once

#include <memory>

namespace varn {

class AnalyticsSink;
class Application;
class CameraList;
class DataFolders;
class GameInput;
class PrefsStore;
class Random;
class ResourceStore;
class Screen;
class Settings;
class TraceChannel;
class UrlOpener;

class EngineContext {
public:
    EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;
    ~EngineContext();

    // The game's own stream; the autopilot and the advert simulation keep their own Random.
    Random& GameRandom() { return *random; }
    // The size of the game view that the camera and the UI draw into.
    Screen& View() { return *screen; }
    // The keys and gamepad as the frame's input step leaves them.
    GameInput& Input() { return *input; }
    // In the background or asked to quit.
    Application& App() { return *app; }
    // The enabled cameras; the first active one draws.
    CameraList& Cameras() { return *cameras; }
    // Where the game's run events go (a sim's trace, a page's counts); nowhere until a sink is set.
    TraceChannel& Trace() { return *trace; }
    // The player's saved coins, cards, unlocked missions and choices; until one is set, a store in
    // memory that is gone with the context.
    PrefsStore& Prefs();
    void SetPrefs(std::unique_ptr<PrefsStore> store);
    // Where named analytics events go; until one is set (the start-up sets the data folder's
    // file), nowhere.
    AnalyticsSink& Analytics();
    void SetAnalytics(std::unique_ptr<AnalyticsSink> sink);
    // The browser that web addresses open in; until one is set, the system's.
    UrlOpener& Urls();
    void SetUrlOpener(std::unique_ptr<UrlOpener> opener);

private:
    std::unique_ptr<Random> random;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<GameInput> input;
    std::unique_ptr<Application> app;
    std::unique_ptr<CameraList> cameras;
    std::unique_ptr<TraceChannel> trace;
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<AnalyticsSink> analytics;
    std::unique_ptr<UrlOpener> urls;
};

}  // namespace varn
