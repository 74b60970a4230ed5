// The engine log: info, warning and error lines to stderr and, once a data folder is known, to varn.log.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace varn {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Also append every line to this file (opened for appending); an empty path stops that.
    // False when the file cannot be opened.
    static bool SetFile(const std::string& path);
    // Lines below this level are not written to stderr (the file always gets them).
    static void SetConsoleLevel(LogLevel level);
    // A test hook that sees every line; pass an empty function to remove it.
    static void SetListener(std::function<void(LogLevel, std::string_view)> listener);
};

}  // namespace varn
