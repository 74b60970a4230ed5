// `varn replay FILE`: plays a recorded run again, in the window or headless; headless it writes
// the same report as the sim run that recorded the file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varn {

class ReplayCommand {
public:
    struct Options {
        std::string file;
        bool headless = false;
        std::string dataDir;
        std::string reportFile;  // empty: standard output
        std::string traceFile;
        std::string timelineFile;
        std::optional<double> screenshotAt;
        std::string screenshotFile;
        std::optional<double> quitAfter;
        bool quiet = false;
    };
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    // Exit code: 0 after the run, 2 on bad arguments or a broken record, 1 when the window cannot
    // open or an output cannot be written.
    static int Run(const std::vector<std::string>& args);
};

}  // namespace varn
