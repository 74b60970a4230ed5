// `varn levels path`: prints the battlefield path between two cells of a grid file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace varn {

class LevelsPathCommand {
public:
    // args are the words after "path": (--record R [FILE] | --grid GRIDFILE) --from X,Y --to X,Y.
    // Writes one "x,y" line per node and then "cost N", or the single line "none", to stdout.
    // Returns 0 when a path or none was printed, 2 on bad arguments or a bad grid file.
    static int Run(const std::vector<std::string>& args);
    // The same, writing the result to out and problems to err.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace varn
