// `varn levels render`: draws a stage's layout (or a sheet of every stage) to a PNG.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace varn {

class LevelsRenderCommand {
public:
    // args are the words after "render": --record R [FILE] -o OUT.png. R is a record position
    // from 0, or "all" for a sheet of every played stage. Returns 0 when the picture was written,
    // 2 on bad arguments, an unreadable file, a record that is not there or one that cannot be read.
    static int Run(const std::vector<std::string>& args);
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace varn
