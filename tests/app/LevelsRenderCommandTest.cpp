/*
 * Draws level records into PNG files, then loads the files and checks sizes and single pixels. The
 * fixture points the shared test engine at the fixture content before each test and moves it away
 * again afterwards, since the engine outlives the test. A test writes its level file, runs the
 * command and reads the picture back, with PixelX and PixelY turning a field cell into the pixel
 * to look at. The final test runs the built program without naming a level file, so it draws the
 * game's own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "app/LevelsRenderCommand.h"
#include "app/StagePicture.h"
#include "platform/core/EngineContext.h"
#include "platform/render/Bitmap.h"
#include "support/CommandRun.h"
#include "support/TempFolders.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

using nlohmann::json;

const std::filesystem::path kContent =
    std::filesystem::path(VARN_SOURCE_DIR) / "tests/fixtures/levels/content";

test::CommandRun RunRender(const std::vector<std::string>& args) {
    return test::RunCommand<LevelsRenderCommand>(args);
}

struct Rgb {
    int r, g, b;
};

Rgb At(const Bitmap& b, int x, int y) {
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is ignored.
    const uint32_t p = b.At(x, y);
    return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
}

// Each channel may be off by 6, which leaves room for blending and scaling of pictures. The text
// in what tells which spot failed.
void ExpectColour(const Bitmap& b, int x, int y, Rgb want, const char* what) {
    const Rgb got = At(b, x, y);
    EXPECT_NEAR(got.r, want.r, 6) << what;
    EXPECT_NEAR(got.g, want.g, 6) << what;
    EXPECT_NEAR(got.b, want.b, 6) << what;
}

// The fixture's content (three obstacle templates: Wall 2 x 1 with a picture, Wire, Mine) as the
// game's assets, and a level file in a temporary folder.
class LevelsRenderCommandTest : public testing::Test {
protected:
    void SetUp() override {
        // This must come before the command runs, because the obstacle templates and their
        // pictures are looked up in the engine's assets.
        test::TestEngine().SetFolders({kContent, folders.root / "data"});
        file = folders.Data("levels.json").string();
        output = folders.Data("out.png").string();
    }
    void TearDown() override {
        // Without this, later tests in the same program would go on using the fixture content as
        // their assets.
        test::TestEngine().SetFolders({folders.root / "assets", folders.root / "data"});
    }
    // Takes the records as an array and wraps it in the object that a level file has as its root.
    void WriteLevels(const json& records) const {
        TempFolders::Write(file, json{{"VarnLevels", records}}.dump());
    }

    TempFolders folders;
    std::string file;
    std::string output;
};

// A field cell's centre in the picture of one stage (16 pixels a cell, row 0 at the bottom).
int PixelX(int column) {
    // The last 8 is half a cell. Column 12 gives 12 + 24 + 192 + 8 = 236.
    return 12 + 24 + column * 16 + 8;
}
// Rows count upwards and pixels downwards, so the row is flipped: row 89 is at 34 + 8 = 42 and row
// 0 at 34 + 1424 + 8 = 1466.
int PixelY(int row) {
    return 34 + (89 - row) * 16 + 8;
}

TEST_F(LevelsRenderCommandTest, DrawsTheStagesPiecesWhereTheyStand) {
    // The last four digits of a code are column and row, and what stands before them is the kind:
    // 1240 is obstacle template 0 at (12, 40), 10815 is template 1 at (8, 15), and 900860 is a
    // pick-up at (8, 60). The soldiers are listed by rising row: 20, 42, 60.
    WriteLevels({{{"id", "m0s0"},
                  {"GroundObjs", {1240, 10815}},
                  {"PickUps", {900860}},
                  {"Enemies", {20520, 21342, 1260}}}});
    const test::CommandRun run = RunRender({"--record", "0", file, "-o", output});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, output + "\n");
    const auto picture = Bitmap::LoadPng(output);
    ASSERT_TRUE(picture);
    const Vector2 size = StagePicture::SizeFor(StagePicture::kDetailCell, true);
    EXPECT_EQ(picture->width, int(size.x));
    EXPECT_EQ(picture->height, int(size.y));
    // The wall's picture over its 2 x 1 footprint from (12, 40).
    ExpectColour(*picture, PixelX(12) + 8, PixelY(40), {0x8a, 0x6f, 0x47}, "the wall");
    // Soldiers by the group they wake with: rows 20, 42 and 60 are groups 0, 1 and 2.
    ExpectColour(*picture, PixelX(5) + 6, PixelY(20), {242, 194, 79}, "group 0");
    // Six pixels right of the centre is still inside the cell, which ends 8 pixels from it.
    ExpectColour(*picture, PixelX(13) + 6, PixelY(42), {240, 138, 36}, "group 1");
    ExpectColour(*picture, PixelX(12) + 6, PixelY(60), {214, 69, 69}, "group 2");
    // The first-aid card's box, pale under its picture.
    const Rgb box = At(*picture, PixelX(8) - 10, PixelY(60) - 10);
    // Ten pixels up and left of the centre is already outside the 16-pixel cell, so the box has to
    // reach beyond the cell for this to hold.
    EXPECT_GT(box.r, 200);
}

// A bad id does not stop the drawing, unlike a bad obstacle code, which ends with code 2 in the
// arguments test below.
TEST_F(LevelsRenderCommandTest, AnIdThatIsNotTextIsDrawnAsAProblemOfTheRecord) {
    WriteLevels({{{"id", 7}, {"GroundObjs", {1240}}}});
    const test::CommandRun run = RunRender({"--record", "0", file, "-o", output});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(Bitmap::LoadPng(output));
}

TEST_F(LevelsRenderCommandTest, AllDrawsASheetOfEveryPlayedStage) {
    // Sixteen records are given but the sheet is 5 by 3, so it has room for 15; the extra record
    // must not make it grow.
    WriteLevels(json::array({json::object(), json::object(), json::object(), json::object(), json::object(),
                             json::object(), json::object(), json::object(), json::object(), json::object(),
                             json::object(), json::object(), json::object(), json::object(), json::object(),
                             json::object()}));
    const test::CommandRun run = RunRender({"--record", "all", file, "-o", output});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto picture = Bitmap::LoadPng(output);
    ASSERT_TRUE(picture);
    const Vector2 one = StagePicture::SizeFor(StagePicture::kSheetCell, false);
    EXPECT_EQ(picture->width, 5 * int(one.x));
    EXPECT_EQ(picture->height, 3 * int(one.y));
    // A sheet in one colour would have the right size and yet show nothing.
    EXPECT_FALSE(picture->IsUniform());
}

TEST_F(LevelsRenderCommandTest, BadArgumentsAndRecordsExitTwo) {
    // Record 0 has a code that cannot be read and record 1 is empty but can be drawn, so the
    // record number in a case decides whether the level data is what fails.
    WriteLevels({{{"GroundObjs", {7.5}}}, json::object()});
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Writing to /dev/full fails for lack of space, so that case gets through reading and drawing
    // and fails at the very end.
    const std::vector<Case> cases = {
        {{"-o", output}, "missing --record R"},
        {{"--record", "0", file}, "missing -o OUT.png"},
        {{"--record", "x", file, "-o", output}, "bad --record 'x'"},
        {{"--record", "0", file, "-o", output, "--fast"}, "unknown argument '--fast'"},
        {{"--record", "2", file, "-o", output}, "record 2: no such record (the file holds 2)"},
        {{"--record", "0", file, "-o", output}, "record 0: GroundObjs"},
        {{"--record", "1", folders.Data("missing.json").string(), "-o", output}, "cannot read"},
        {{"--record", "1", file, "-o", "/dev/full"}, "cannot write /dev/full"},
    };
    for (const Case& c : cases) {
        const test::CommandRun run = RunRender(c.args);
        EXPECT_EQ(run.code, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << ": " << run.err;
    }
    // Most cases name this file, so none of the failures may leave a picture behind.
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(LevelsRenderBinaryTest, TheLevelsCommandDrawsTheShippedStages) {
    const auto out = std::filesystem::temp_directory_path() / "varn-render-test.png";
    // A picture left by an earlier run would let the test pass although nothing was drawn.
    std::filesystem::remove(out);
    const std::string command =
        std::string(VARN_BINARY) + " levels render --record 4 -o " + out.string() + " 2>&1";
    // The error stream is joined in, so a failed check can show the program's own reason.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    const auto picture = Bitmap::LoadPng(out);
    ASSERT_TRUE(picture) << output;
    EXPECT_FALSE(picture->IsUniform());
    std::filesystem::remove(out);
}

}  // namespace
}  // namespace varn
