// Runs the built `varn play` in a real window on a virtual display and checks its screenshot.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/Bitmap.h"

namespace varn {
namespace {

int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a sanitizer build, the window system's libraries (D-Bus, and X libraries that SDL loads and
// unloads at run time) keep a few hundred bytes at exit that LeakSanitizer cannot attribute. Our
// own leaks are caught by the headless render tests; here only memory errors count.
constexpr const char* kNoWindowSystemLeaks = "LSAN_OPTIONS=detect_leaks=0";

bool HaveXvfbRun() {
    return RunCommand("command -v xvfb-run >/dev/null 2>&1") == 0;
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// A small fixture field, so the test sees drawing whatever the game's own scene shows at 0.5 s.
TEST(PlayScreenshotTest, PlayWritesAScreenshotOfTheFieldAndQuits) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps)";
    const test::TempResources folder;  // a scratch folder; the play run uses the real assets
    const auto shot = folder.root / "out.png";
    const std::string command =
        "cd " + Quote(folder.root.string()) + " && SDL_AUDIODRIVER=dummy " + kNoWindowSystemLeaks +
        " xvfb-run -a -s '-screen 0 1024x1200x24' " + Quote(VARN_BINARY) +
        " play --screenshot-at 0.5 out.png --quit-after 1" + " --scene " +
        Quote(std::string(VARN_SOURCE_DIR) + "/tests/fixtures/scenes/field.scene.json") + " --data-dir " +
        Quote((folder.root / "data").string()) + " 2>" + Quote((folder.root / "stderr.txt").string());
    ASSERT_EQ(RunCommand(command), 0) << command;
    ASSERT_TRUE(std::filesystem::exists(shot));
    const auto b = Bitmap::LoadPng(shot);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 540);
    EXPECT_EQ(b->height, 960);
    EXPECT_FALSE(b->IsUniform());
    EXPECT_TRUE(std::filesystem::exists(folder.root / "data" / "varn.log"));
}

struct BadArgs {
    const char* args;
};

TEST(PlayScreenshotTest, BadOptionsExitWithTwoBeforeAnyWindowOpens) {
    for (const BadArgs c :
         {BadArgs{"play --window 12"}, BadArgs{"play --seed abc"}, BadArgs{"play --frobnicate"},
          BadArgs{"--quit-after"}, BadArgs{"play --screenshot-at 3 x.png --quit-after 1"}}) {
        EXPECT_EQ(RunCommand(Quote(VARN_BINARY) + " " + c.args + " 2>/dev/null"), 2) << c.args;
    }
}

}  // namespace
}  // namespace varn
