// Keeps every line the engine logs while it lives, for tests that look for an error or a warning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace varn::test {

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        Log::SetListener([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Log::SetListener({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A line of that level holding the text.
    bool Has(LogLevel level, const std::string& part) const { return HasAll(level, {part}); }
    // A line of that level holding every one of the texts.
    bool HasAll(LogLevel level, const std::vector<std::string>& parts) const {
        for (const Line& line : lines) {
            bool all = line.level == level;
            for (const std::string& part : parts) all = all && line.text.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    // A line of any level holding the text.
    bool Mentions(const std::string& text) const {
        for (const Line& line : lines) {
            if (line.text.find(text) != std::string::npos) return true;
        }
        return false;
    }
    int Count(LogLevel level) const {
        int n = 0;
        for (const Line& line : lines) n += line.level == level ? 1 : 0;
        return n;
    }
    // The warnings and errors, a line each.
    std::string Problems() const {
        std::string text;
        for (const Line& line : lines) {
            if (line.level != LogLevel::Info) text += line.text + "\n";
        }
        return text;
    }

    std::vector<Line> lines;
};

}  // namespace varn::test
