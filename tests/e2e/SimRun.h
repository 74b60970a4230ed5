// Runs the varn executable in a test: its exit code, its report, trace and record, each in a fresh
// folder of the test's own.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace varn::test {

namespace fs = std::filesystem;

struct SimRun {
    int exitCode = -1;
    nlohmann::json report;
    std::vector<nlohmann::json> trace;
    std::string traceText;
    std::string stderrText;
    fs::path folder;
};

// The process's folders go when its tests pass; a failure leaves them to look at.
inline fs::path ProcessFolder() {
    return fs::path(::testing::TempDir()) / ("varn-e2e-" + std::to_string(getpid()));
}

class CleanUp : public ::testing::Environment {
public:
    void TearDown() override {
        if (::testing::UnitTest::GetInstance()->Passed()) fs::remove_all(ProcessFolder());
    }
};

// Each test process has its own folders: ctest runs the tests of one suite side by side.
inline fs::path FreshFolder(const std::string& name) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("varn-e2e-" + std::to_string(getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The word for a shell, in single quotes.
inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    out += '\'';
    return out;
}

inline void AddWord(std::string& command, const std::string& word) {
    command += ' ';
    command += Quote(word);
}

// `varn <args>`, with --report (and, for sim and replay, --trace) into folder.
inline SimRun Varn(const std::string& name, const std::vector<std::string>& args, bool withOutputs = true) {
    SimRun r;
    r.folder = FreshFolder(name);
    std::string command = Quote(VARN_BINARY);
    for (const std::string& a : args) AddWord(command, a);
    if (withOutputs) {
        AddWord(command, "--report");
        AddWord(command, (r.folder / "report.json").string());
        AddWord(command, "--trace");
        AddWord(command, (r.folder / "trace.jsonl").string());
    }
    command += " 2>";
    AddWord(command, (r.folder / "stderr.txt").string());
    command += " >";
    AddWord(command, (r.folder / "stdout.txt").string());
    const int status = std::system(command.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.stderrText = ReadText(r.folder / "stderr.txt");
    if (withOutputs) {
        r.report = nlohmann::json::parse(ReadText(r.folder / "report.json"), nullptr, false);
        r.traceText = ReadText(r.folder / "trace.jsonl");
        std::istringstream lines(r.traceText);
        for (std::string line; std::getline(lines, line);) r.trace.push_back(nlohmann::json::parse(line));
    }
    return r;
}

inline nlohmann::json WithoutWallClock(nlohmann::json report) {
    report.erase("wall_seconds");
    return report;
}

// The trace's events of one stage (mission m, stage s), from its start to its end.
inline std::vector<nlohmann::json> StageEvents(const std::vector<nlohmann::json>& trace, int m, int s) {
    std::vector<nlohmann::json> out;
    bool in = false;
    for (const nlohmann::json& e : trace) {
        const std::string name = e.value("event", "");
        if (name == "stage_start") in = e.value("mission", -1) == m && e.value("stage", -1) == s;
        if (in) out.push_back(e);
        if (in && name == "stage_end") in = false;
    }
    return out;
}

}  // namespace varn::test
