#include <gtest/gtest.h>

#include "FlowWorld.h"

using namespace varn;
using varn::test::FlowWorld;

namespace {

TEST(GameState, CoinsStartAtFiftyWrittenOnTheFirstRead) {
    FlowWorld w;
    PrefsStore& prefs = PrefsStore::Main();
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
    EXPECT_EQ(PrefsStore::Main().GetInt("CoinString"), 57);
    EXPECT_EQ(w.ui->CoinText->text, "57");
    w.game->SetCoins(-3);  // no bounds
    EXPECT_EQ(w.game->Coins(), -3);
    EXPECT_EQ(w.ui->CoinText->text, "-3");
}

TEST(GameState, TheHudShowsTheBalanceWhenItStarts) {
    FlowWorld w;
    GameObject* label = w.scene.CreateObject("Coins");
    w.ui->CoinText = Ref<Text>(label->AddComponent<Text>());
    PrefsStore::Main().SetInt("CoinString", 120);
    w.Frames(1);
    EXPECT_EQ(w.ui->CoinText->text, "120");
}

TEST(GameState, UnlockedMissionsReadZeroOnAFreshInstallAndWriteNothing) {
    FlowWorld w;
    EXPECT_EQ(w.levels->UnlockedLevels(), 0);
    EXPECT_FALSE(PrefsStore::Main().HasKey("UnlockedLevels"));
}

struct UnlockCase {
    int stored;  // -1: absent
    int value;
    int expected;
};

class UnlockRule : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockRule, MissionsUnlockOneAtATimeBelowTheMissionCount) {
    FlowWorld w;
    const UnlockCase c = GetParam();
    if (c.stored >= 0) PrefsStore::Main().SetInt("UnlockedLevels", c.stored);
    w.levels->SetUnlockedLevels(c.value);
    EXPECT_EQ(w.levels->UnlockedLevels(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, UnlockRule,
                         ::testing::Values(UnlockCase{-1, 1, 1}, UnlockCase{0, 2, 0}, UnlockCase{0, 1, 1},
                                           UnlockCase{1, 2, 2}, UnlockCase{2, 3, 2}, UnlockCase{1, 1, 1},
                                           UnlockCase{1, 0, 1}));

TEST(GameState, WinningAnEarlierMissionAgainUnlocksNothing) {
    FlowWorld w;
    PrefsStore::Main().SetInt("UnlockedLevels", 2);
    w.levels->LevelIndex = 0;
    w.levels->UnlockNextLevel();
    EXPECT_EQ(w.levels->UnlockedLevels(), 2);
    w.levels->LevelIndex = 1;
    w.levels->UnlockNextLevel();  // would be 2 again: not the next one
    EXPECT_EQ(w.levels->UnlockedLevels(), 2);
}

TEST(GameState, TheStageRecordIndexFollowsMissionAndStage) {
    FlowWorld w;
    w.levels->LevelIndex = 1;
    w.levels->LevelSubIndex = 2;
    EXPECT_EQ(w.levels->FileIndex(), 7);
    EXPECT_FALSE(w.levels->IsArmyGenSrtLvl());
    w.levels->LevelSubIndex = 4;
    EXPECT_TRUE(w.levels->IsArmyGenFghtLvl());
    EXPECT_FALSE(w.levels->IsLevelEnd());
    w.levels->LevelSubIndex = 5;
    EXPECT_TRUE(w.levels->IsLevelEnd());
}

}  // namespace
