// Analytics events as JSON lines appended to a file: {"name":"Lvl0_2","time":"2024-05-01T12:00:00.250Z"}.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/services/AnalyticsSink.h"

namespace varn {

class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // clock: where the time comes from (tests fix it); the system clock when empty.
    explicit JsonLinesAnalyticsSink(std::filesystem::path file, Clock clock = {});

    // Appends one line; a file that cannot be written is reported once, and the game goes on.
    void Send(const std::string& eventName) override;
    const std::filesystem::path& File() const { return file; }

    // UTC in ISO 8601 with milliseconds.
    static std::string FormatUtc(std::chrono::system_clock::time_point t);

private:
    std::filesystem::path file;
    Clock clock;
    bool failureReported = false;
};

}  // namespace varn
