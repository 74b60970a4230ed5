// Everything a game runs with lives in its own engine context: two sims of the same seed in one
// process, one after the other or side by side on two threads, play the same game event for event.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/SimCommand.h"
#include "platform/content/DataFolders.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "support/TestEngine.h"

using namespace varn;

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The report without the wall-clock figure, which no two runs share.
std::string WithoutWallClock(const std::string& report) {
    std::stringstream in(report), out;
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"wall_seconds\"") == std::string::npos) out << line << '\n';
    }
    return out.str();
}

struct SimRun {
    std::string trace, report;
    int exitCode = -1;
};

// One sim of seed 2 over the first mission, its trace and report kept in folder under name.
SimRun Sim(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path trace = folder / (name + ".trace"), report = folder / (name + ".json");
    SimRun run;
    run.exitCode = SimCommand::Run({"--autoplay", "--seed", "2", "--missions", "0", "--quiet", "--trace",
                                    trace.string(), "--report", report.string()});
    run.trace = Read(trace);
    run.report = WithoutWallClock(Read(report));
    return run;
}

TEST(TwoGamesInOneProcess, TwoGamesSideBySideOfTheSameSeedPlayTheSameGame) {
    const std::filesystem::path folder = *DataFolders::MakeTemporary("varn-side-by-side");
    SimRun runs[2];
    std::thread games[2];
    for (int i = 0; i < 2; ++i) {
        games[i] = std::thread([&, i] {
            EngineContext program;  // as main starts it: the assets found, nothing else
            program.SetFolders({test::SourceAssets(), {}});
            runs[i] = Sim(folder, "game" + std::to_string(i));
        });
    }
    for (std::thread& game : games) game.join();
    EXPECT_EQ(runs[0].exitCode, 0);
    EXPECT_EQ(runs[1].exitCode, 0);
    EXPECT_GT(runs[0].trace.size(), 1000u);
    EXPECT_EQ(runs[0].trace, runs[1].trace);
    EXPECT_EQ(runs[0].report, runs[1].report);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST(TwoGamesInOneProcess, TheSameSeedPlaysTheSameGameTwice) {
    const std::filesystem::path folder = *DataFolders::MakeTemporary("varn-two-games");
    const SimRun first = Sim(folder, "run0");
    const SimRun second = Sim(folder, "run1");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_GT(first.trace.size(), 1000u);
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.report, second.report);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
