// The platform's services for one running game: the folders it reads and writes, its resources,
// preferences and settings, the log, input, the game view's size, the game's random stream, the
// cameras, and the outside services (browser, analytics, adverts, web requests). The program's
// entry (play, sim, replay, a test) owns one and hands it to its scene; components reach it through
// Component::Engine(). Nothing here is process-wide, so two games, each on its own thread with its
// own context, run side by side in one process.
//
// The first context made on a thread is that thread's running one until it is destroyed: code
// without a scene (sprite and level readers, the log) reaches its game through Running(). A
// context made while another runs (a command's, a test scene's) shares the running one's program
// services (folders, settings, resources, log, adverts, web client); its game state (random
// stream, view, input, cameras, preferences, analytics, browser) is its own.
#pragma once

#include <functional>
#include <memory>

namespace varn {

class AdNetwork;
class AnalyticsSink;
class Application;
class CameraList;
class GameInput;
class LogOutput;
class PrefsStore;
class Random;
class ResourceStore;
class Scene;
class Screen;
class Settings;
class TraceChannel;
class UrlOpener;
class WebClient;
struct DataFolders;

class EngineContext {
public:
    EngineContext();
    // A context that shares nothing and never runs (a resource store's templates).
    struct Detached {};
    explicit EngineContext(Detached);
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

    // The context running on this thread; throws std::logic_error when there is none.
    static EngineContext& Running();
    static bool IsRunning();

    // The assets and the player's data folder; both empty until the program sets them.
    const DataFolders& Folders() const;
    void SetFolders(DataFolders folders);
    // The player's settings over the packaged defaults; until set, empty: every getter gives its
    // default.
    const Settings& GameSettings() const;
    void SetSettings(Settings settings);
    // The packaged resources; until one is set, a store over Folders().Resources(), made on use.
    ResourceStore& Resources();
    void SetResources(std::unique_ptr<ResourceStore> store);
    // The log lines of this game, whichever thread writes them.
    LogOutput& Logs();
    // The live web client made most recently; null when there is none. A client joins on creation
    // and leaves on destruction.
    WebClient* Web() const;
    void AddWebClient(WebClient& client);
    void RemoveWebClient(WebClient& client);
    // How the game gets its advert network: by default the local one on the scene, from the
    // settings. Tests and `varn sim` install their own; an empty function restores the default.
    using AdNetworkFactory = std::function<std::unique_ptr<AdNetwork>(Scene&)>;
    const AdNetworkFactory& AdNetworks() const;
    void SetAdNetworkFactory(AdNetworkFactory factory);

private:
    struct Services;
    std::shared_ptr<Services> services;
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
