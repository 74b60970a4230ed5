// Runs one of the program's commands in process, as `varn` would, and keeps what it said.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace varn::test {

struct CommandRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Command: a class with static int Run(args, out, err), as the program's commands are.
template <class Command>
CommandRun RunCommand(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run;
    run.code = Command::Run(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace varn::test
