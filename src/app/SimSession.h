// The run behind `varn sim` and `varn replay`: the game's scene as `varn play` loads it, at a fixed
// frame time of 1/60 s and a 540x960 view, in a data folder of its own, played by the autopilot or
// by recorded inputs while the runner starts the missions; then the report, trace, timeline and
// record it was asked for.
#pragma once

#include <functional>
#include <string>

#include "app/RunRecord.h"

namespace varn {

class Scene;

class SimSession {
public:
    struct Outputs {
        std::string record;
        std::string trace;
        std::string timeline;
        std::string report;  // empty: standard output
        bool quiet = false;
    };

    // A window that shows the run (a replay not headless): it adds its systems to the scene before
    // the game's, is told after each frame (to keep pace and take screenshots), and may end the run.
    class Display {
    public:
        virtual ~Display() = default;
        virtual bool Open(Scene& scene) = 0;
        virtual void AfterFrame(Scene& scene) = 0;
        virtual bool QuitRequested() const = 0;
        // Exit code 1 when something the display was asked for did not happen.
        virtual int Close(Scene&) { return 0; }
    };

    enum class Mode {
        Record,  // a sim: setup.prefs and settings are filled from the data folder as it starts
        Replay,  // the data folder is given setup.prefs and settings first
    };

    // setup.inputs are played back as they were recorded (the runner makes its own menu clicks
    // again); with setup.autoplay in Record mode the autopilot plays. Exit code: 0 when the run
    // finished, 2 on a bad data folder, content errors or missions the game does not have, 1 when
    // an output cannot be written.
    static int Run(RunRecord setup, Mode mode, const std::string& dataDir, const Outputs& outputs,
                   Display* display = nullptr);

    // The autopilot's and the advert simulation's seeds, drawn from the game's seed.
    static uint32_t DerivedSeed(uint32_t seed, uint32_t stream);
};

}  // namespace varn
