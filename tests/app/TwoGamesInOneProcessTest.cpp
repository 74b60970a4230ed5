// Everything a game runs with lives in its own engine context: two sims of the same seed, one
// after the other in one process, play the same game event for event.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/SimCommand.h"
#include "platform/content/DataFolders.h"
#include "platform/core/Log.h"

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

TEST(TwoGamesInOneProcess, TheSameSeedPlaysTheSameGameTwice) {
    const std::filesystem::path folder = *DataFolders::MakeTemporary("varn-two-games");
    std::string traces[2], reports[2];
    for (int run = 0; run < 2; ++run) {
        const std::string name = "run" + std::to_string(run);
        const std::filesystem::path trace = folder / (name + ".trace"), report = folder / (name + ".json");
        ASSERT_EQ(SimCommand::Run({"--autoplay", "--seed", "2", "--missions", "0", "--quiet", "--trace",
                                   trace.string(), "--report", report.string()}),
                  0);
        traces[run] = Read(trace);
        reports[run] = WithoutWallClock(Read(report));
    }
    Log::SetFile("");
    EXPECT_GT(traces[0].size(), 1000u);
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(reports[0], reports[1]);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
