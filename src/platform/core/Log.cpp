#include "platform/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

namespace varn {

namespace {
struct LogState {
    // Sounds are synthesised on worker threads, which may log too. Recursive: a listener may log.
    std::recursive_mutex mutex;
    std::ofstream file;
    LogLevel consoleLevel = LogLevel::Info;
    std::function<void(LogLevel, std::string_view)> listener;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel) std::cerr << "varn: " << Prefix(level) << ": " << message << '\n';
    if (s.file.is_open()) {
        s.file << Prefix(level) << ": " << message << '\n';
        s.file.flush();
    }
    if (s.listener) s.listener(level, message);
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    // A FIFO in its place would block the open until something reads it.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::SetConsoleLevel(LogLevel level) {
    const std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetListener(std::function<void(LogLevel, std::string_view)> listener) {
    const std::lock_guard lock(State().mutex);
    State().listener = std::move(listener);
}

}  // namespace varn
