// The application's state as the game sees it: whether it is in the background (window minimised,
// phone app switched away), which the input step sets, and whether the game asked to quit.
#pragma once

namespace varn {

class Application {
public:
    static bool Paused();
    static void SetPaused(bool paused);
    // The quit button of the home screen; the frame loop ends once it is set.
    static void RequestQuit();
    static bool QuitRequested();
    static void ClearQuit();
};

}  // namespace varn
