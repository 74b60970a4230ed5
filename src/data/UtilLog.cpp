/*
 * Passes each line to a single replaceable listener and drops it when none is set.
 */
#include "data/UtilLog.h"

namespace varn {

namespace {

std::function<void(std::string_view)>& LogListener() {
    // Built on first use, so logging works even during static initialisation.
    static std::function<void(std::string_view)> listener;
    return listener;
}

}  // namespace

void UtilLog::Log(std::string_view message) {
    // Calling an empty std::function would throw, hence the test.
    if (LogListener()) LogListener()(message);
}

void UtilLog::Log(std::string_view message, const Object*) {
    Log(message);
}

void UtilLog::LogError(std::string_view message) {
    Log(message);
}

void UtilLog::SetLogListener(std::function<void(std::string_view)> listener) {
    LogListener() = std::move(listener);
}

}  // namespace varn
