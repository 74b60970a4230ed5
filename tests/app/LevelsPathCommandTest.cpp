/*
 * Runs the path search between two field cells, on a grid file or on a record of a level file, and
 * checks what is printed. A found path is one "X,Y" line for each cell and then its cost; no path
 * prints "none" and still exits 0, while bad input exits 2 with the reason on the error stream.
 * Most tests call the command class directly, and the last two start the built program through the
 * shell. The fixture lends each test one temporary file, which is removed afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/LevelsPathCommand.h"
#include "support/CommandRun.h"

namespace varn {
namespace {

// The tests below rely on row 20 being walled at columns 0, 5 and 18 and open at column 19.
const std::string kWallGrid = std::string(VARN_SOURCE_DIR) + "/tests/fixtures/grid/wall.grid";

test::CommandRun RunPath(const std::vector<std::string>& args) {
    return test::RunCommand<LevelsPathCommand>(args);
}

// Splits output into lines. getline adds no empty entry for the final line end, so back() is the
// cost line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Gives count rows of 20 open cells, each ended by a newline; the bad grids are put together from
// these.
std::string OpenRows(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(20, '.') + "\n";
    return text;
}

class LevelsPathCommandTest : public testing::Test {
protected:
    std::string WriteGrid(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed out. Binary mode keeps "\r\n" as written. A second
        // call replaces the first text.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Removing a file that was never written is no error, so tests that do not call WriteGrid need
    // no special case.
    void TearDown() override { std::filesystem::remove(path); }

    // The process id keeps test programs that run at the same time from writing to one file.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("varn_grid_" + std::to_string(::getpid()) + ".grid");
};

TEST_F(LevelsPathCommandTest, PrintsThePathAroundTheWallAndItsCost) {
    const test::CommandRun run = RunPath({"--grid", kWallGrid, "--from", "2,15", "--to", "2,25"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    const auto lines = Lines(run.out);
    // Going from column 2 to 19 takes 17 steps and coming back 17 more, so there are 35 cells and
    // the cost line. A straight step costs 10 and a diagonal one 14: each half has 5 diagonal and
    // 12 straight steps, 70 + 120 = 190, and both together 380.
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines.front(), "2,15");
    EXPECT_EQ(lines[34], "2,25");
    EXPECT_EQ(lines.back(), "cost 380");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "19,20"), lines.end());
}

// The game's obstacle templates (template 1 is a 3 x 1 sandbag wall, 3 a 1 x 1 barrel) laid across
// row 20 of a stage, from column 0 to 18, as the battlefield builder blocks them.
TEST_F(LevelsPathCommandTest, ARecordsObstaclesBlockTheirFootprints) {
    // A code is template, two digits of column and two of row: 10320 is template 1 at column 3,
    // row 20. The six walls cover columns 0 to 17 and the barrel, 31820, covers 18, so column 19
    // is the one way through.
    const std::string wall = "[10020, 10320, 10620, 10920, 11220, 11520, 31820]";
    const std::string file = WriteGrid("{\"VarnLevels\": [{\"GroundObjs\": " + wall + "}, {}]}");
    test::CommandRun run = RunPath({"--record", "0", file, "--from", "2,15", "--to", "2,25"});
    EXPECT_EQ(run.code, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines.back(), "cost 380");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "19,20"), lines.end());

    run = RunPath({"--record", "1", file, "--from", "2,15", "--to", "2,25"});  // an empty record
    EXPECT_EQ(run.code, 0) << run.err;
    // Nothing is in the way, so the path is ten straight steps of 10.
    EXPECT_EQ(Lines(run.out).back(), "cost 100");

    // Records count from 0, so 2 is the first number past the end of a file with two.
    run = RunPath({"--record", "2", file, "--from", "2,15", "--to", "2,25"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("record 2: no such record (the file holds 2)"), std::string::npos) << run.err;
}

TEST_F(LevelsPathCommandTest, PrintsNoneWhenThereIsNoPath) {
    // The last case also gives --to before --from, and shows that a value with a leading minus is
    // read as a cell outside the field, not as an option.
    const std::vector<std::vector<std::string>> cases = {
        {"--grid", kWallGrid, "--from", "2,15", "--to", "5,20"},  // a wall cell
        {"--grid", kWallGrid, "--from", "2,15", "--to", "2,95"},  // outside the field
        {"--grid", kWallGrid, "--to", "0,0", "--from", "-1,3"},
    };
    for (const auto& args : cases) {
        const test::CommandRun run = RunPath(args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "none\n");
    }
}

TEST_F(LevelsPathCommandTest, StartAtTheEndIsOneNodeOfNoCost) {
    const test::CommandRun run = RunPath({"--grid", kWallGrid, "--from", "4,4", "--to", "4,4"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "4,4\ncost 0\n");
}

TEST_F(LevelsPathCommandTest, RejectsBadArguments) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is a part of the expected reason. In the case where --grid is followed by
    // --from, the next option is not swallowed as the file name, so the complaint is about --grid
    // itself.
    const Case cases[] = {
        {{}, "give --grid GRIDFILE or --record R"},
        {{"--grid", kWallGrid, "--to", "1,1"}, "missing --from X,Y"},
        {{"--grid", kWallGrid, "--from", "1,1"}, "missing --to X,Y"},
        {{"--grid", kWallGrid, "--from", "3", "--to", "1,1"}, "bad --from '3': expected X,Y"},
        {{"--grid", kWallGrid, "--from", "1,1", "--to", "a,b"}, "bad --to 'a,b'"},
        {{"--grid", kWallGrid, "--from", "1,1", "--to", "1,2,3"}, "bad --to '1,2,3'"},
        {{"--grid", kWallGrid, "--from", "1,1", "--from", "1,2", "--to", "1,1"}, "--from given twice"},
        {{"--grid", "--from", "1,1", "--to", "1,1"}, "--grid needs a value"},
        {{"--grid", kWallGrid, "--from", "1,1", "--to"}, "--to needs a value"},
        {{"--grid", kWallGrid, "--from", "1,1", "--to", "1,1", "--fast"}, "unknown argument '--fast'"},
        {{"--grid", kWallGrid, "--record", "0", "--from", "1,1", "--to", "1,1"}, "not both"},
        {{"--record", "x", "--from", "1,1", "--to", "1,1"}, "bad --record 'x'"},
    };
    for (const Case& c : cases) {
        const test::CommandRun run = RunPath(c.args);
        EXPECT_EQ(run.code, 2) << c.message;
        // A refused call prints nothing on standard output, so a script cannot take a half answer
        // for a path.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST_F(LevelsPathCommandTest, NamesTheFileAndLineOfABadGrid) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {OpenRows(2) + std::string(19, '.') + "\n" + OpenRows(87), ":3: expected 20 characters, found 19"},
        {OpenRows(5) + "....x..............." + "\n" + OpenRows(84),
         ":6: column 4: unexpected character 'x'"},
        {OpenRows(89), ":90: expected 90 rows, the file ends after 89"},
        {OpenRows(91), ":91: expected 90 rows, found more"},
        {"", ":1: expected 90 rows, the file ends after 0"},
    };
    for (const Case& c : cases) {
        const std::string file = WriteGrid(c.text);
        const test::CommandRun run = RunPath({"--grid", file, "--from", "0,0", "--to", "1,1"});
        EXPECT_EQ(run.code, 2) << c.message;
        // The message must follow the path directly, in the form "file:line: reason".
        EXPECT_NE(run.err.find(file + c.message), std::string::npos) << run.err;
    }
}

TEST_F(LevelsPathCommandTest, ReportsAMissingFile) {
    const test::CommandRun run = RunPath({"--grid", "no/such.grid", "--from", "0,0", "--to", "1,1"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("cannot open grid file 'no/such.grid'"), std::string::npos) << run.err;
}

TEST_F(LevelsPathCommandTest, RefusesFilesThatCannotBeReadSafely) {
    // The brackets match, so the text is well-formed JSON and its depth is the one reason to
    // refuse it.
    const std::string deep = WriteGrid(std::string(200000, '[') + std::string(200000, ']'));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // /dev/zero never reaches an end, so it has to be refused before its content is read;
    // otherwise the command would not return.
    const Case cases[] = {
        {{"--record", "0", deep, "--from", "0,0", "--to", "1,1"}, deep + ": nested deeper than 100 levels"},
        {{"--record", "0", "/dev/zero", "--from", "0,0", "--to", "1,1"},
         "cannot read /dev/zero: not a regular file"},
        {{"--grid", "/dev/zero", "--from", "0,0", "--to", "1,1"},
         "grid file '/dev/zero' is not a regular file"},
    };
    for (const Case& c : cases) {
        const test::CommandRun run = RunPath(c.args);
        EXPECT_EQ(run.code, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST_F(LevelsPathCommandTest, AcceptsWindowsLineEnds) {
    std::string text;
    // Row 1 is "#." and then open cells, which blocks cell (0, 1) alone. The carriage return must
    // not count as a 21st character.
    for (int i = 0; i < 90; ++i)
        text += (i == 1 ? std::string("#.") + std::string(18, '.') : std::string(20, '.')) + "\r\n";
    const test::CommandRun run = RunPath({"--grid", WriteGrid(text), "--from", "0,0", "--to", "0,2"});
    EXPECT_EQ(run.code, 0) << run.err;
    // The way round the blocked cell is two diagonal steps, 14 + 14 = 28; a straight walk would
    // have cost 20. It also shows that the first line of the file is row 0.
    EXPECT_EQ(run.out, "0,0\n1,1\n0,2\ncost 28\n");
}

// Runs the built varn binary and gives its exit code and standard output.
test::CommandRun RunBinary(const std::string& arguments) {
    // Messages on the error stream are thrown away, so out holds standard output alone.
    const std::string command = std::string(VARN_BINARY) + " " + arguments + " 2>/dev/null";
    test::CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    const int status = ::pclose(pipe);
    // A program that did not exit normally gives -1, which cannot pass for one of its own codes.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(LevelsPathBinaryTest, PrintsThePathFromTheCommandLine) {
    const test::CommandRun run = RunBinary("levels path --grid " + kWallGrid + " --from 18,19 --to 18,21");
    EXPECT_EQ(run.code, 0);
    // The path rounds the open end of the wall at column 19 with two diagonal steps of 14.
    EXPECT_EQ(run.out, "18,19\n19,20\n18,21\ncost 28\n");
}

TEST(LevelsPathBinaryTest, PrintsNoneAndRejectsBadInput) {
    EXPECT_EQ(RunBinary("levels path --grid " + kWallGrid + " --from 0,0 --to 0,20").out, "none\n");
    // Without --to the call is refused; the exit code 2 has to pass through the levels command and
    // the shell.
    const test::CommandRun bad = RunBinary("levels path --grid " + kWallGrid + " --from 0,0");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(RunBinary("levels frobnicate").code, 2);
}

}  // namespace
}  // namespace varn
