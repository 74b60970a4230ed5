/*
 * Sends each line to stderr, the file and the listener under one lock, so lines from several
 * threads do not mix within an output. Which output a thread uses is a per-thread pointer, with a
 * shared fallback when it is null.
 */
#include "platform/core/LogOutput.h"

#include <filesystem>
#include <iostream>

namespace varn {

namespace {

// Not owned, and null in each new thread until SetRunning is called there.
thread_local LogOutput* running = nullptr;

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

void LogOutput::Write(LogLevel level, std::string_view message) {
    const std::lock_guard lock(mutex);
    if (level >= consoleLevel) std::cerr << "varn: " << Prefix(level) << ": " << message << '\n';
    if (file.is_open()) {
        file << Prefix(level) << ": " << message << '\n';
        file.flush();
    }
    // Called with the lock still held, so a slow listener holds up other threads' logging.
    if (listener) listener(level, message);
}

bool LogOutput::SetFile(const std::string& path) {
    const std::lock_guard lock(mutex);
    // The old file is closed first, so a failure below leaves no log file in use.
    if (file.is_open()) file.close();
    if (path.empty()) return true;
    // A FIFO in its place would block the open until something reads it.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false;
    file.open(path, std::ios::app);
    return file.is_open();
}

void LogOutput::SetConsoleLevel(LogLevel level) {
    const std::lock_guard lock(mutex);
    consoleLevel = level;
}

void LogOutput::SetListener(Listener l) {
    const std::lock_guard lock(mutex);
    listener = std::move(l);
}

LogOutput& LogOutput::Running() {
    if (running) return *running;
    // Threads that belong to no game share this one.
    static LogOutput console;
    return console;
}

LogOutput* LogOutput::SetRunning(LogOutput* output) {
    LogOutput* before = running;
    running = output;
    // Handing back the earlier pointer lets a caller restore it afterwards.
    return before;
}

}  // namespace varn
