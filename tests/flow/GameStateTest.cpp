/*
 * Checks the numbers that outlast a mission, coins and unlocked missions, and the arithmetic that
 * turns mission and stage into a record index. Most tests build a FlowWorld, change a value
 * through a manager or straight in the store, and read it back the other way, so a manager holding
 * a copy of its own would show up. The last test does the same across two processes sharing one
 * store folder.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "FlowWorld.h"
#include "platform/core/EngineContext.h"

using namespace varn;
using varn::test::FlowWorld;

namespace {

TEST(GameState, CoinsStartAtFiftyWrittenOnTheFirstRead) {
    FlowWorld w;
    PrefsStore& prefs = w.scene.Engine().Prefs();
    EXPECT_FALSE(prefs.HasKey("CoinString"));
    EXPECT_EQ(w.game->Coins(), 50);
    EXPECT_TRUE(prefs.HasKey("CoinString"));
    EXPECT_EQ(prefs.GetInt("CoinString"), 50);
}

TEST(GameState, CoinsAreKeptOnlyInTheStoreAndShownOnTheHud) {
    FlowWorld w;
    GameObject* label = w.scene.CreateObject("Coins");
    w.ui->CoinText = Ref<Text>(label->AddComponent<Text>());
    w.game->AddCoins(7);
    // The first read supplies the starting 50, so 50 + 7 gives 57. No frame has run: the label
    // changes within the AddCoins call.
    EXPECT_EQ(w.scene.Engine().Prefs().GetInt("CoinString"), 57);
    EXPECT_EQ(w.ui->CoinText->text, "57");
    w.game->SetCoins(-3);  // no bounds
    EXPECT_EQ(w.game->Coins(), -3);
    EXPECT_EQ(w.ui->CoinText->text, "-3");
}

TEST(GameState, TheHudShowsTheBalanceWhenItStarts) {
    FlowWorld w;
    GameObject* label = w.scene.CreateObject("Coins");
    w.ui->CoinText = Ref<Text>(label->AddComponent<Text>());
    // Written behind the game manager's back, so the label can get 120 only by reading the store
    // when the scene starts.
    w.scene.Engine().Prefs().SetInt("CoinString", 120);
    w.Frames(1);
    EXPECT_EQ(w.ui->CoinText->text, "120");
}

TEST(GameState, UnlockedMissionsReadZeroOnAFreshInstallAndWriteNothing) {
    FlowWorld w;
    EXPECT_EQ(w.levels->UnlockedLevels(), 0);
    EXPECT_FALSE(w.scene.Engine().Prefs().HasKey("UnlockedLevels"));
}

struct UnlockCase {
    int stored;  // -1: absent
    int value;
    int expected;
};

class UnlockRule : public ::testing::TestWithParam<UnlockCase> {};

// A value is taken only if it is exactly one above the stored one and below the mission count of
// 3. From 0, asking for 2 skips one and is refused; from 2, asking for 3 is the next number but
// reaches the count, so 2 stays.
TEST_P(UnlockRule, MissionsUnlockOneAtATimeBelowTheMissionCount) {
    FlowWorld w;
    const UnlockCase c = GetParam();
    if (c.stored >= 0) w.scene.Engine().Prefs().SetInt("UnlockedLevels", c.stored);
    w.levels->SetUnlockedLevels(c.value);
    EXPECT_EQ(w.levels->UnlockedLevels(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, UnlockRule,
                         ::testing::Values(UnlockCase{-1, 1, 1}, UnlockCase{0, 2, 0}, UnlockCase{0, 1, 1},
                                           UnlockCase{1, 2, 2}, UnlockCase{2, 3, 2}, UnlockCase{1, 1, 1},
                                           UnlockCase{1, 0, 1}));

TEST(GameState, WinningAnEarlierMissionAgainUnlocksNothing) {
    FlowWorld w;
    w.scene.Engine().Prefs().SetInt("UnlockedLevels", 2);
    w.levels->LevelIndex = 0;
    w.levels->UnlockNextLevel();
    // Mission 0 asks for 1, which is below the stored 2.
    EXPECT_EQ(w.levels->UnlockedLevels(), 2);
    w.levels->LevelIndex = 1;
    w.levels->UnlockNextLevel();  // would be 2 again: not the next one
    EXPECT_EQ(w.levels->UnlockedLevels(), 2);
}

TEST(GameState, TheStageRecordIndexFollowsMissionAndStage) {
    FlowWorld w;
    w.levels->LevelIndex = 1;
    w.levels->LevelSubIndex = 2;
    // Five records to a mission: 1 * 5 + 2 = 7.
    EXPECT_EQ(w.levels->FileIndex(), 7);
    EXPECT_FALSE(w.levels->IsArmyGenSrtLvl());
    w.levels->LevelSubIndex = 4;
    EXPECT_TRUE(w.levels->IsArmyGenFghtLvl());
    EXPECT_FALSE(w.levels->IsLevelEnd());
    w.levels->LevelSubIndex = 5;
    EXPECT_TRUE(w.levels->IsLevelEnd());
}

}  // namespace

namespace {

TEST(GameState, CoinsSaturateInsteadOfWrappingRound) {
    FlowWorld w;
    w.game->SetCoins(INT32_MAX - 3);
    // Three below the limit plus ten would pass it by seven.
    w.game->AddCoins(10);
    EXPECT_EQ(w.game->Coins(), INT32_MAX);
    w.game->SetCoins(INT32_MIN + 3);
    w.game->AddCoins(-10);
    EXPECT_EQ(w.game->Coins(), INT32_MIN);
}

// Two games on one store, each picking up coins: every coin of both is kept.
TEST(GameState, TwoGamesAddingCoinsToOneStoreLoseNone) {
    const std::filesystem::path folder = *DataFolders::MakeTemporary("varn-two-games");
    PrefsStore::Open(folder)->SetInt("CoinString", 50);
    constexpr int kCoins = 300;
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FlowWorld w;
            // Opened after the fork, so each child has a store object of its own and they share
            // just the folder.
            w.scene.Engine().SetPrefs(PrefsStore::Open(folder));
            for (int i = 0; i < kCoins; ++i) w.game->AddCoins(1);
            // Leaves without running destructors or the test framework's own exit work, which
            // belong to the parent.
            _exit(0);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 50 + 2 * 300 = 650. A game adding to a balance it read earlier would overwrite the other's
    // coins and end lower.
    EXPECT_EQ(PrefsStore::Open(folder)->GetInt("CoinString"), 50 + 2 * kCoins);
    std::filesystem::remove_all(folder);
}

}  // namespace
