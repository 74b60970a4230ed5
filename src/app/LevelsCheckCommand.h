// `varn levels check`: validates a level file against the content rules its readers rely on.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace varn {

class LevelsCheckCommand {
public:
    // args are the words after "check": [FILE], by default the packaged VarnLevels.json.
    // Writes one "record R: KEY[i]: message" line per problem to stdout and a summary to stderr.
    // Returns 0 when clean, 1 when there are problems, 2 on bad arguments or a file that cannot
    // be read or is not a level file.
    static int Run(const std::vector<std::string>& args);
    // The same, writing problems to out and the summary and errors to err.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace varn
