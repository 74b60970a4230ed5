// varn levels check: its exit codes and lines for clean, broken, unreadable and missing files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "app/LevelsCheckCommand.h"
#include "support/CommandRun.h"
#include "support/LevelRecords.h"
#include "support/TempFolders.h"

namespace varn {
namespace {

using nlohmann::json;

// The sound level file of 15 records that the clean case expects to pass.
const std::string kFixture = std::string(VARN_SOURCE_DIR) + "/tests/fixtures/levels/valid.json";

using test::FileWith;
using test::SaneRecord;

// Calls the command class through the test helper and not the built program, so code, out and err
// can be checked apart.
test::CommandRun RunCheck(const std::vector<std::string>& args) {
    return test::RunCommand<LevelsCheckCommand>(args);
}

TEST(LevelsCheckCommandTest, ACleanFileExitsZeroWithNoProblemLines) {
    const test::CommandRun run = RunCheck({kFixture});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The summary goes to the error stream, which leaves standard output for problem lines alone.
    EXPECT_EQ(run.err, "varn levels check: " + kFixture + ": 15 records, no problems\n");
}

TEST(LevelsCheckCommandTest, ProblemsExitOne) {
    TempFolders folders;
    const std::string file = folders.Data("broken.json").string();
    // Both faults go into record 2. A code's last two digits are its row, so 640 is on row 40 and
    // 620 on row 20, which breaks the rising order; 7.5 is no code at all.
    TempFolders::Write(file, FileWith(2, {{"GroundObjs", {7.5}}, {"Enemies", {640, 620}}}).dump());
    const test::CommandRun run = RunCheck({file});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(
        run.out,
        "record 2: GroundObjs[0]: 7.5 is not a whole number (a code is a JSON number or a string of digits)\n"
        "record 2: Enemies[1]: row 20 comes after row 40 (Enemies[0]): soldiers are listed by rising row\n");
    EXPECT_EQ(run.err, "varn levels check: " + file + ": 15 records, 2 problems\n");
}

// Code 2 means the file could not be checked, as opposed to 1 for a file that was checked and has
// problems.
TEST(LevelsCheckCommandTest, AnUnreadableFileExitsTwoNamingIt) {
    TempFolders folders;
    const std::string missing = folders.Data("missing.json").string();
    const std::string broken = folders.Data("broken.json").string();
    const std::string other = folders.Data("other.json").string();
    // The array is never closed, so parsing itself fails; the other file parses but has the wrong
    // root.
    TempFolders::Write(broken, "{\"VarnLevels\": [");
    TempFolders::Write(other, "[1, 2]");

    test::CommandRun run = RunCheck({missing});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "varn levels check: cannot read " + missing + ": No such file or directory\n");
    run = RunCheck({broken});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.starts_with("varn levels check: " + broken + ": not valid JSON: ")) << run.err;
    run = RunCheck({other});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "varn levels check: " + other +
                           ": not a level file: the root is a JSON array, not an object\n");
    // This covers the last run, since run is overwritten by each call.
    EXPECT_EQ(run.out, "");
}

// The command takes at most one file, and an option it does not know is refused instead of being
// read as a file name.
TEST(LevelsCheckCommandTest, BadArgumentsExitTwo) {
    EXPECT_EQ(RunCheck({"a.json", "b.json"}).code, 2);
    EXPECT_EQ(RunCheck({"--strict"}).code, 2);
}

TEST(LevelsCheckCommandTest, ThePackagedFileIsCheckedByDefaultAndIsClean) {
    // popen reads standard output alone, so the error stream, which carries the summary, is joined
    // to it.
    const std::string command = std::string(VARN_BINARY) + " levels check 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit, so this has to hold first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    // The folder in front of the file name depends on where the assets are, so just the end is
    // compared.
    EXPECT_TRUE(output.ends_with("VarnLevels.json: 15 records, no problems\n")) << output;
}

}  // namespace
}  // namespace varn
