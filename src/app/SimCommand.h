// `varn sim`: the whole game headless at a fixed frame time, played by the autopilot or a recorded
// input file, with a JSON report of what happened (and a trace, timeline and record when asked).
#pragma once

#include <string>
#include <vector>

namespace varn {

class SimCommand {
public:
    // Exit code: 0 when the run finished, whatever its outcome; 2 on bad arguments or content
    // errors; 1 when an output cannot be written.
    static int Run(const std::vector<std::string>& args);
};

}  // namespace varn
