/*
 * Checks how the data and assets folders are chosen and what engine startup does with them. The
 * lookup tests set environment variables or build folder trees under a temporary root, then
 * compare the returned path; the refusals are also checked through the captured log. The startup
 * tests run EngineStartup::Start on a temporary data folder and look at the log file, the
 * preferences database and the engine reached through test::TestEngine().
 */
#include "platform/content/DataFolders.h"

#include <gtest/gtest.h>

#include "platform/content/EngineStartup.h"
#include "platform/content/Settings.h"
#include "platform/core/EngineContext.h"
#include "platform/store/PrefsStore.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

using test::ReadFile;
using test::ScopedEnv;
using test::TempFolder;

// The option and VARN_DATA_DIR are used as they stand, while XDG_DATA_HOME gets the game's folder
// added: /xdg gives /xdg/varn. With neither of these usable, HOME /home/p gives
// /home/p/.local/share/varn.
TEST(DataFoldersTest, DataFolderResolutionOrder) {
    struct Case {
        const char* name;
        std::string option;
        std::optional<std::string> varnDataDir, xdgDataHome, home;
        std::string expected;
    };
    const Case cases[] = {
        {"option first", "/opt/a", "/env/b", "/xdg", "/home/p", "/opt/a"},
        {"then VARN_DATA_DIR", "", "/env/b", "/xdg", "/home/p", "/env/b"},
        {"then XDG_DATA_HOME", "", std::nullopt, "/xdg", "/home/p", "/xdg/varn"},
        {"empty variables count as unset", "", "", "", "/home/p", "/home/p/.local/share/varn"},
        {"relative XDG_DATA_HOME is ignored", "", std::nullopt, "rel/xdg", "/home/p",
         "/home/p/.local/share/varn"},
        {"then the home folder", "", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/varn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Named objects, so the three variables stay set until the end of this turn of the loop,
        // past the call to FindData.
        ScopedEnv varn("VARN_DATA_DIR", c.varnDataDir), xdg("XDG_DATA_HOME", c.xdgDataHome),
            home("HOME", c.home);
        EXPECT_EQ(DataFolders::FindData(c.option), std::filesystem::path(c.expected));
    }
}

TEST(DataFoldersTest, AssetsResolutionOrder) {
    TempFolder root;
    // The two layouts lie differently from the program: src/build/release reaches src/assets by
    // going up two levels, usr/bin reaches usr/share/varn/assets by going up one.
    const std::filesystem::path buildTree = root.path / "src" / "assets";
    const std::filesystem::path installed = root.path / "usr" / "share" / "varn" / "assets";
    std::filesystem::create_directories(buildTree / "settings");
    std::filesystem::create_directories(installed / "settings");
    for (const char* exeDir : {"src/build/release", "usr/bin", "elsewhere/bin"}) {
        std::filesystem::create_directories(root.path / exeDir);
    }
    // A given folder wins over the build tree that this program folder would also find.
    EXPECT_EQ(DataFolders::FindAssets("/given/assets", root.path / "src/build/release"), "/given/assets");
    EXPECT_EQ(DataFolders::FindAssets({}, root.path / "src/build/release"), buildTree);
    EXPECT_EQ(DataFolders::FindAssets({}, root.path / "usr/bin"), installed);
    // An install whose prefix sits beside another assets folder still finds its own.
    std::filesystem::create_directories(root.path / "usr" / "assets" / "settings");
    std::filesystem::create_directories(root.path / "usr" / "lib" / "bin");
    std::filesystem::create_directories(root.path / "usr" / "lib" / "share" / "varn" / "assets" / "settings");
    // Both layouts now match: two levels up is usr/assets, one level up is
    // usr/lib/share/varn/assets. The installed layout has to win.
    EXPECT_EQ(DataFolders::FindAssets({}, root.path / "usr/lib/bin"),
              root.path / "usr/lib/share/varn/assets");
}

TEST(DataFoldersTest, NoAssetsBesideTheProgramIsAnErrorNamingWhereItLooked) {
    TempFolder root;
    std::filesystem::create_directories(root.path / "elsewhere" / "bin");
    test::LogCapture log;
    // An empty path is the sign of failure, so a caller has to test for it before using the
    // result.
    EXPECT_EQ(DataFolders::FindAssets({}, root.path / "elsewhere/bin"), "");
    EXPECT_TRUE(
        log.HasAll(LogLevel::Error, {"No assets folder", (root.path / "elsewhere/share/varn/assets").string(),
                                     (root.path / "assets").string()}))
        << log.Problems();
    EXPECT_EQ(DataFolders::FindAssets({}, {}), "");
    // Without assets Resolve must give up before it makes the data folder, so a failed start
    // leaves no stray saves folder.
    EXPECT_FALSE(DataFolders::Resolve(root.path / "saves", {}));
    EXPECT_FALSE(std::filesystem::exists(root.path / "saves"));
}

TEST(DataFoldersTest, ResolveCreatesTheDataFolder) {
    TempFolder root;
    const std::filesystem::path data = root.path / "deep" / "saves";
    const std::optional<DataFolders> folders = DataFolders::Resolve(data, test::SourceAssets());
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->data, data);
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_TRUE(std::filesystem::exists(folders->SettingsFolder() / "defaults.json"));
    EXPECT_EQ(folders->Packaged(), folders->assets / "packaged");

    // A plain file where a parent folder is needed makes creation fail whatever rights the user
    // running the test has.
    test::WriteFile(root.path / "file", "");
    test::LogCapture log;
    EXPECT_FALSE(DataFolders::Resolve(root.path / "file" / "saves", test::SourceAssets()));
    EXPECT_TRUE(log.HasAll(LogLevel::Error, {(root.path / "file" / "saves").string()}));
}

TEST(DataFoldersTest, StartupLogsToTheDataFolderAndOpensTheStores) {
    TempFolder data;
    EngineContext engine;
    ASSERT_TRUE(EngineStartup::Start(engine, data.path));
    Log::Info("started for the test");
    Log::SetFile("");
    EXPECT_NE(ReadFile(data.path / "varn.log").find("started for the test"), std::string::npos);
    // The folders are read through test::TestEngine(), not the local engine, so this start must be
    // the one seen there.
    EXPECT_EQ(test::TestEngine().Folders().data, data.path);
    EXPECT_TRUE(std::filesystem::exists(data.path / "prefs.sqlite"));
    EXPECT_EQ(test::TestEngine().GameSettings().GetString("pingAddress"), "8.8.8.8");
}

TEST(DataFoldersTest, ASecondGameOnTheSameDataFolderIsRefusedAtStart) {
    TempFolder data;
    std::string refusal;
    EngineContext engine;
    // Holding the store open plays the part of a running game. The refusal lasts as long as this
    // pointer owns the store, which is why the reset below comes before the start that must
    // succeed.
    std::unique_ptr<PrefsStore> running = PrefsStore::OpenExclusive(data.path, refusal);
    ASSERT_TRUE(running);
    {
        test::LogCapture log;
        EXPECT_FALSE(EngineStartup::Start(engine, data.path));
        EXPECT_TRUE(
            log.HasAll(LogLevel::Error, {"another Varn game is using the data folder", data.path.string()}));
    }
    running.reset();
    EXPECT_TRUE(EngineStartup::Start(engine, data.path));
    EXPECT_TRUE(EngineStartup::Start(engine, data.path));  // a start again in one process lets go first
    Log::SetFile("");
}

}  // namespace
}  // namespace varn
