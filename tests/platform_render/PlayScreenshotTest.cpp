// Runs the built `varn play` in a real window on a virtual display and checks its screenshot.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/Bitmap.h"
#include "platform/store/PrefsStore.h"

namespace varn {
namespace {

int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// The game's environment in the window. Under the sanitizers leaks are checked here too, all but
// what the system's graphics libraries keep at exit (scripts/lsan-graphics.supp). SDL unloads GL
// and Mesa's driver before the leak check, which could then not tell whose memory it was:
// preloaded, they stay loaded and what they hold stays theirs.
std::string GameEnvironment() {
    std::string env = "env SDL_AUDIODRIVER=dummy";
#if defined(__SANITIZE_ADDRESS__)
    std::string preload = "libGL.so.1 libGLX_mesa.so.0";
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so",
                               "/usr/lib/dri/swrast_dri.so"}) {
        if (std::filesystem::exists(driver)) preload += std::string(" ") + driver;
    }
    env += " ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" + Quote(preload) +
           " LSAN_OPTIONS=print_suppressions=0:suppressions=" +
           Quote(std::string(VARN_SOURCE_DIR) + "/scripts/lsan-graphics.supp");
#endif
    return env;
}

bool HaveXvfbRun() {
    return RunCommand("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// A small fixture field, so the test sees drawing whatever the game's own scene shows at 0.5 s.
TEST(PlayScreenshotTest, PlayWritesAScreenshotOfTheFieldAndQuits) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps)";
    const test::TempResources folder;  // a scratch folder; the play run uses the real assets
    const auto shot = folder.root / "out.png";
    const std::string command =
        "cd " + Quote(folder.root.string()) + " && xvfb-run -a -s '-screen 0 1024x1200x24' " +
        GameEnvironment() + " " + Quote(VARN_BINARY) + " play --screenshot-at 0.5 out.png --quit-after 1" +
        " --scene " + Quote(std::string(VARN_SOURCE_DIR) + "/tests/fixtures/scenes/field.scene.json") +
        " --data-dir " + Quote((folder.root / "data").string()) + " 2>" +
        Quote((folder.root / "stderr.txt").string());
    ASSERT_EQ(RunCommand(command), 0) << command;
    ASSERT_TRUE(std::filesystem::exists(shot));
    const auto b = Bitmap::LoadPng(shot);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 540);
    EXPECT_EQ(b->height, 960);
    EXPECT_FALSE(b->IsUniform());
    EXPECT_TRUE(std::filesystem::exists(folder.root / "data" / "varn.log"));
}

// The demo plays missions in the window; the player's saves are as they were when it ends, a fresh
// install's (nothing stored) and a player's part-way through alike.
TEST(PlayScreenshotTest, TheDemoLeavesThePlayersStoreAsItWas) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps)";
    const test::TempResources folder;
    const std::map<std::string, int> starts[] = {
        {},
        {{"CoinString", 7}, {"UnlockedLevels", 0}, {"POWERCARD90", 1}},
    };
    int n = 0;
    for (const std::map<std::string, int>& start : starts) {
        const auto data = folder.root / ("data" + std::to_string(n++));
        std::filesystem::create_directories(data);
        {
            const std::unique_ptr<PrefsStore> store = PrefsStore::Open(data);
            for (const auto& [key, value] : start) store->SetInt(key, value);
        }
        const std::string command = "xvfb-run -a -s '-screen 0 1024x1200x24' " + GameEnvironment() + " " +
                                    Quote(VARN_BINARY) +
                                    " play --autoplay --seed 3 --quit-after 2 --data-dir " +
                                    Quote(data.string()) + " 2>" + Quote((data / "stderr.txt").string());
        ASSERT_EQ(RunCommand(command), 0) << command;
        EXPECT_EQ(PrefsStore::Open(data)->Entries(), start);
    }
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
