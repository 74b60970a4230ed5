// The application's state as the game sees it: whether it is in the background (window minimised,
// phone app switched away), which the input step sets, and whether the game asked to quit.
#pragma once

namespace varn {

class Application {
public:
    bool Paused() const { return paused; }
    void SetPaused(bool value) { paused = value; }
    // The quit button of the home screen; the frame loop ends once it is set.
    void RequestQuit() { quit = true; }
    bool QuitRequested() const { return quit; }

private:
    bool paused = false;
    bool quit = false;
};

}  // namespace varn
