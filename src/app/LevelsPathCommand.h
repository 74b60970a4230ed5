// `varn levels path`: prints the battlefield path between two cells of a grid file, or of a stage
// of a level file with its obstacles blocking as the battlefield builder has them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace varn {

class LevelsPathCommand {
public:
    // args are the words after "path": (--record R [FILE] | --grid GRIDFILE) --from X,Y --to X,Y.
    // Writes one "x,y" line per node and then "cost N", or the single line "none", to stdout.
    // Returns 0 when a path or none was printed, 2 on bad arguments, a bad grid file, or a level
    // file or record that cannot be read.
    static int Run(const std::vector<std::string>& args);
    // The same, writing the result to out and problems to err.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace varn
