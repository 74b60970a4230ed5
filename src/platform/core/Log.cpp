/*
 * Forwards each call to the output that LogOutput::Running() gives for the calling thread, looked
 * up afresh every time, so the same call can reach different outputs on different threads or after
 * a SetRunning.
 */
#include "platform/core/Log.h"

namespace varn {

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
    LogOutput::Running().Write(level, message);
}

bool Log::SetFile(const std::string& path) {
    return LogOutput::Running().SetFile(path);
}

void Log::SetConsoleLevel(LogLevel level) {
    LogOutput::Running().SetConsoleLevel(level);
}

void Log::SetListener(LogOutput::Listener listener) {
    LogOutput::Running().SetListener(std::move(listener));
}

}  // namespace varn
