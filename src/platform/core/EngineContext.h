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

private:
    std::unique_ptr<Random> random;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<GameInput> input;
    std::unique_ptr<Application> app;
    std::unique_ptr<CameraList> cameras;
};

}  // namespace varn
