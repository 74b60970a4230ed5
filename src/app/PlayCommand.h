// `varn play`: opens the game window and runs the game in it until the window closes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varn {

class Settings;

class PlayCommand {
public:
    struct Options {
        int windowWidth = 540;  // points
        int windowHeight = 960;
        bool windowGiven = false;  // --window was given: it wins over the settings
        bool fullscreen = false;
        bool autoplay = false;     // the autopilot plays every mission, a demo
        bool statusProbe = false;  // the read-only status for a browser page's tests (PageStatus)
        std::optional<uint32_t> seed;
        std::string dataDir;
        std::string sceneFile;               // another scene than the game's (tools, tests)
        std::optional<double> screenshotAt;  // seconds of the game's clock
        std::string screenshotFile;
        std::optional<double> quitAfter;
    };

    // The arguments after "play"; nothing, with the reason in error, when they are bad.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    // The window's size and full-screen flag from the settings (window.width, window.height,
    // window.fullscreen) where the command line left them; a size outside 1 to 16384 is logged
    // and the default kept.
    static void ApplySettings(Options& options, const Settings& settings);
    // Exit code: 0 after a normal end, 2 on bad arguments, 1 when the window cannot open or a
    // screenshot asked for was not written.
    static int Run(const std::vector<std::string>& args);
};

}  // namespace varn
