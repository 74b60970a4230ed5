// Helpers for the store tests: a temporary folder, captured log lines, an environment variable set for a
// test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/DataFolders.h"
#include "platform/core/Log.h"

namespace varn::test {

// A fresh empty folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder() : path(*DataFolders::MakeTemporary("varn-test")) {}
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    const std::filesystem::path path;
};

// Keeps every log line written while it lives.
class LogCapture {
public:
    LogCapture() {
        Log::SetListener([this](LogLevel level, std::string_view message) {
            lines.push_back({level, std::string(message)});
        });
    }
    ~LogCapture() { Log::SetListener({}); }

    bool Has(LogLevel level, const std::vector<std::string>& parts) const {
        for (const Line& line : lines) {
            bool all = line.level == level;
            for (const std::string& part : parts) all = all && line.text.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    bool Mentions(const std::string& text) const {
        for (const Line& line : lines) {
            if (line.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

// Sets (or with nullopt unsets) an environment variable, restoring the old value afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace varn::test
