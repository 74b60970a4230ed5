// Where one program run's log lines go: stderr from the console level up, every line to the log
// file once one is set, and to a listener. Each running game has its own; lines may come from any
// thread (sounds are synthesised on workers).
#pragma once

#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace varn {

enum class LogLevel { Info, Warning, Error };

class LogOutput {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    void Write(LogLevel level, std::string_view message);
    // Also append every line to this file (opened for appending); an empty path stops that.
    // False when the file cannot be opened.
    bool SetFile(const std::string& path);
    // Lines below this level are not written to stderr (the file always gets them).
    void SetConsoleLevel(LogLevel level);
    // Sees every line; an empty function removes it.
    void SetListener(Listener listener);

    // The log this thread writes to: its running game's, else one that only writes to stderr.
    static LogOutput& Running();
    // Makes output (null: none) this thread's log; gives the one it replaces.
    static LogOutput* SetRunning(LogOutput* output);

private:
    // Recursive: a listener may log.
    std::recursive_mutex mutex;
    std::ofstream file;
    LogLevel consoleLevel = LogLevel::Info;
    Listener listener;
};

}  // namespace varn
