// The engine log: info, warning and error lines to the running game's log output (stderr and,
// once a data folder is known, varn.log).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/LogOutput.h"

namespace varn {

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // These set up this thread's log output: see LogOutput.
    static bool SetFile(const std::string& path);
    static void SetConsoleLevel(LogLevel level);
    static void SetListener(LogOutput::Listener listener);
};

}  // namespace varn
