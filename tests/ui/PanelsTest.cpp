/*
 * Plays missions to their end and checks the panels that follow: the end panel with its rank and
 * heading, the offer to continue after a death, and the pause panel. The helpers bring a mission
 * to a known point, and simulated time then carries the waits and fades. A death leads to the
 * offer if the player has 50 coins or a rewarded advert is ready, and otherwise straight to the
 * failed end. Coins, advert readiness and stored progress are the shared state that decides the
 * path, so tests set them before the death or win.
 */
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EngineContext.h"
#include "platform/ui/GameInput.h"
#include "support/ReadOnlyStore.h"

using namespace varn;
using varn::test::ScreensWorld;

namespace {

class Panels : public ::testing::Test {
protected:
    // One frame lets the screens start before a test begins a mission.
    Panels() { w.Frames(1); }
    // Plays into a mission's fight.
    void Play(int mission) {
        w.StartMission(mission);
        // The briefing stands between starting a mission and its fight, so a death or win is
        // triggered only after it.
        w.SitThroughBriefing();
    }
    // The boss stage is won: the mission ends with the player alive.
    void WinMission() {
        // Stage indices start at 0 and 4 is the last, so clearing its enemies ends the mission
        // instead of leading to another stage. The 0.6 s afterwards gives the end panel time to
        // appear.
        w.levels->LevelSubIndex = 4;
        w.levels->OnLevelEnemiesDead();
        w.Seconds(0.6);
    }
    void LoseWithoutContinue() {
        // Ten coins are below the price of 50, so with no advert ready there is no offer and the
        // mission fails directly.
        w.Coins(10);
        w.KillPlayer();
        w.Seconds(0.6);
    }
    // Death, then the continue panel's 0.8 s wait and darkening.
    void DieIntoTheOffer() {
        w.KillPlayer();
        w.Seconds(0.8 + 0.5);
        // A failed assertion here leaves this helper only; the calling test carries on.
        ASSERT_TRUE(w.saveMeRoot->ActiveSelf());
    }

    ScreensWorld w;
};

TEST(RankTable, ByUnlockedMissions) {
    struct Case {
        int unlocked;
        const char* rank;
    };
    // The comparison is case-sensitive: 1 gives "sepoy" in lower case, while values outside 1 to 5
    // fall back to "Sepoy".
    const Case cases[] = {{1, "sepoy"},         {2, "Naik"},  {3, "Haveldar"}, {4, "Subedar"},
                          {5, "Subedar Major"}, {0, "Sepoy"}, {-1, "Sepoy"},   {6, "Sepoy"}};
    for (const Case& c : cases) EXPECT_EQ(EndLevelUI::RankFor(c.unlocked), c.rank) << c.unlocked;
}

TEST_F(Panels, AFirstMissionLostShowsMissionFailAndPlayStartsItAgain) {
    Play(0);
    LoseWithoutContinue();
    EXPECT_TRUE(w.endPanel->ActiveSelf());
    EXPECT_EQ(w.heading->text, "Mission Fail");
    // Nothing has been unlocked yet, so this is the fallback rank with its capital letter. The
    // score shows the ten coins set by the helper.
    EXPECT_EQ(w.rank->text, "Sepoy");
    EXPECT_EQ(w.score->text, "10");
    EXPECT_TRUE(w.end->levelfail);
    EXPECT_FALSE(w.saveMeRoot->ActiveSelf());
    EXPECT_TRUE(w.analytics->SentEvents().empty());
    w.end->OnPlayButtonPressed();
    EXPECT_FALSE(w.endPanel->ActiveSelf());
    EXPECT_EQ(w.levels->LevelIndex, 0);
    EXPECT_EQ(w.levels->LevelSubIndex, 0);
    EXPECT_TRUE(w.game->GameLive());
}

TEST_F(Panels, AFirstWinUnlocksMissionOneBeforeTheRankIsReadAndPlayStartsIt) {
    Play(0);
    WinMission();
    EXPECT_TRUE(w.endPanel->ActiveSelf());
    EXPECT_EQ(w.heading->text, "Mission Success");
    EXPECT_EQ(w.levels->UnlockedLevels(), 1);
    // The lower-case spelling proves the order: it belongs to one unlocked mission. Had the rank
    // been read before the unlock, the text would be "Sepoy".
    EXPECT_EQ(w.rank->text, "sepoy");
    EXPECT_EQ(w.adverts->interstitialShows, 0);  // none was loaded
    w.end->OnPlayButtonPressed();
    EXPECT_EQ(w.levels->LevelIndex, 1);
    EXPECT_TRUE(w.game->GameLive());
}

TEST_F(Panels, TheLastMissionWonLeadsPlayToTheMissionMap) {
    w.scene.Engine().Prefs().SetInt("UnlockedLevels", 2);
    Play(2);
    WinMission();
    w.end->OnPlayButtonPressed();
    // Winning moves the index on to 3, past the last mission, 2. Play must then open the map, as
    // there is no mission to start.
    EXPECT_EQ(w.levels->LevelIndex, 3);
    EXPECT_TRUE(w.missionMap->ActiveSelf());
    EXPECT_FALSE(w.game->GameLive());
}

TEST_F(Panels, AWonMissionShowsAnInterstitialOnlyWhenNoContinueWasTaken) {
    w.adverts->interstitialReady = true;
    Play(0);
    WinMission();
    EXPECT_EQ(w.adverts->interstitialShows, 1);
    w.end->OnMenuButtonPressed();
    EXPECT_TRUE(w.missionMap->ActiveSelf());
    EXPECT_FALSE(w.endPanel->ActiveSelf());

    w.Coins(60);
    Play(0);
    DieIntoTheOffer();
    w.payButton->Click();
    w.Seconds(1.5);
    WinMission();
    EXPECT_TRUE(w.game->RewardedAdWatched);
    // Still 1, from the first win. The second mission was continued with coins, yet that sets
    // RewardedAdWatched too and so holds back the interstitial.
    EXPECT_EQ(w.adverts->interstitialShows, 1);
}

TEST_F(Panels, AContinueThatCannotBeStoredIsNotGiven) {
    w.Coins(50);
    Play(0);
    // Created after the coins are set and the mission has begun, so those steps can still write.
    // From here to the end of the test, storing fails.
    const varn::test::ReadOnlyStore readOnly(w.scene.Engine());
    DieIntoTheOffer();
    EXPECT_EQ(w.game->Coins(), 50);  // saved progress still reads
    // The payment cannot be written, so the continue is refused as a whole: the coins stay, the
    // offer stays open and the player stays dead.
    w.payButton->Click();
    EXPECT_EQ(w.game->Coins(), 50);
    EXPECT_TRUE(w.saveMeRoot->ActiveSelf());
    EXPECT_TRUE(w.Player()->IsDead());
    EXPECT_FALSE(w.game->GameLive());
}

TEST_F(Panels, FiftyCoinsAndNoAdvertOfferOnlyTheCoinsAndPayingLeavesNothing) {
    // Exactly the price, the lowest amount that still enables the pay button.
    w.Coins(50);
    Play(0);
    DieIntoTheOffer();
    EXPECT_TRUE(w.payButton->interactable);
    EXPECT_FALSE(w.adButton->interactable);
    // While the offer is up the dark backdrop catches touches; it must let them through again once
    // play resumes.
    EXPECT_TRUE(w.backdrop->raycastTarget);
    w.payButton->Click();
    EXPECT_EQ(w.game->Coins(), 0);
    EXPECT_FALSE(w.saveMeRoot->ActiveSelf());
    EXPECT_FALSE(w.backdrop->raycastTarget);
    EXPECT_TRUE(w.game->GameLive());
    EXPECT_TRUE(w.game->RewardedAdWatched);
    EXPECT_FALSE(w.Player()->IsDead());
    w.Seconds(6);  // the stopped countdown never ends the mission
    EXPECT_FALSE(w.endPanel->ActiveSelf());
    EXPECT_TRUE(w.game->GameLive());
}

TEST_F(Panels, FortyNineCoinsAndAnAdvertOfferOnlyTheAdvertWhoseRewardRevives) {
    // One coin short of the price, so the advert is the one way left to continue.
    w.Coins(49);
    w.adverts->rewardedReady = true;
    Play(0);
    DieIntoTheOffer();
    EXPECT_FALSE(w.payButton->interactable);
    EXPECT_TRUE(w.adButton->interactable);
    w.adButton->Click();
    EXPECT_EQ(w.adverts->rewardedShows, 1);
    // Longer than the four-second countdown, so the offer would have vanished had the clock kept
    // running.
    w.Seconds(6);  // watching: the countdown has stopped
    EXPECT_TRUE(w.saveMeRoot->ActiveSelf());
    w.adverts->listener->OnRewardedVideoRewarded({});
    EXPECT_FALSE(w.saveMeRoot->ActiveSelf());
    EXPECT_TRUE(w.game->GameLive());
    EXPECT_TRUE(w.game->RewardedAdWatched);
    EXPECT_EQ(w.game->Coins(), 49);
}

TEST_F(Panels, AnAdvertClosedWithoutRewardRunsTheCountdownAgainIntoTheFailedEnd) {
    w.Coins(0);
    w.adverts->rewardedReady = true;
    Play(0);
    DieIntoTheOffer();
    w.adButton->Click();
    w.Seconds(10);
    w.adverts->listener->OnRewardedVideoClosed();
    EXPECT_TRUE(w.saveMeRoot->ActiveSelf());
    EXPECT_GT(w.backdrop->color.a, 0.65f);  // left dark
    // Closing the advert starts a full four seconds again, whatever time was spent watching. After
    // 3.9 s the offer is still up; the further 0.2 s takes it past the end.
    w.Seconds(3.9);
    EXPECT_TRUE(w.saveMeRoot->ActiveSelf());
    // The hand makes one turn in four seconds, 90 degrees each second, so after 3.9 s it reads 360
    // - 351 = 9 degrees.
    EXPECT_NEAR(w.watchHand->GetTransform()->LocalRotation().EulerAngles().z, 360 - 3.9 * 90, 1.0);
    w.Seconds(0.2);
    EXPECT_FALSE(w.saveMeRoot->ActiveSelf());
    w.Seconds(0.5);
    EXPECT_TRUE(w.endPanel->ActiveSelf());
    EXPECT_EQ(w.heading->text, "Mission Fail");
    // A reward that comes after the offer ended revives nobody.
    w.adverts->listener->OnRewardedVideoRewarded({});
    EXPECT_FALSE(w.game->GameLive());
}

TEST_F(Panels, LettingTheOfferRunOutFailsTheMissionAfterItsFullTime) {
    w.Coins(50);
    Play(0);
    w.KillPlayer();
    const double died = w.scene.time.time;
    double shownAt = -1;
    double hiddenAt = -1;
    // Steps frame by frame to catch when the offer appears and when it goes. The limit of 480
    // frames, 8 s, ends the loop if it never does.
    for (int frame = 0; frame < 60 * 8 && hiddenAt < 0; ++frame) {
        w.Frames(1);
        if (shownAt < 0 && w.saveMeRoot->ActiveSelf()) shownAt = w.scene.time.time;
        if (shownAt >= 0 && !w.saveMeRoot->ActiveSelf()) hiddenAt = w.scene.time.time;
    }
    EXPECT_NEAR(shownAt - died, 0.8, 0.02);
    // Adds up the 0.8 s wait, the darkening, one frame and the four-second countdown, about 5.26
    // s. The tolerance covers a few frames, since time is sampled once per frame.
    EXPECT_NEAR(hiddenAt - died, 0.8 + 0.44 + 1.0 / 60 + 4, 0.05);
    w.Seconds(0.5);
    EXPECT_TRUE(w.endPanel->ActiveSelf());
    EXPECT_EQ(w.heading->text, "Mission Fail");
    EXPECT_EQ(w.game->Coins(), 50);
}

TEST_F(Panels, TheOfferCannotBeHiddenByCallAndIsNotOfferedWithoutMeans) {
    w.Coins(50);
    Play(0);
    DieIntoTheOffer();
    // A call from outside must not close a running offer, as the player would be left dead with
    // neither a continue nor an end.
    w.saveMe->SetSaveMePanel(false);
    EXPECT_TRUE(w.saveMeRoot->ActiveSelf());
    w.payButton->Click();
    w.Seconds(2);
    // No coins left and no advert: the next death goes straight to the failed end.
    EXPECT_FALSE(w.saveMe->IsSavingPossible());
    w.KillPlayer();
    w.Seconds(1.5);
    EXPECT_FALSE(w.saveMeRoot->ActiveSelf());
    EXPECT_TRUE(w.endPanel->ActiveSelf());
}

TEST_F(Panels, EveryDeathOffersTheContinueAgainWhileItCanBePaid) {
    // Enough for exactly three continues at 50 each. The flag set by the first one must not
    // prevent the later offers.
    w.Coins(150);
    Play(0);
    for (int death = 0; death < 3; ++death) {
        DieIntoTheOffer();
        w.payButton->Click();
        w.Seconds(1.5);
    }
    EXPECT_EQ(w.game->Coins(), 0);
    EXPECT_TRUE(w.game->GameLive());
}

TEST_F(Panels, PauseStopsTheClockAndTheSoundAndMenuAbandonsTheMission) {
    Play(0);
    AudioSource* music = w.music->MusicSource();
    ASSERT_NE(music, nullptr);
    music->Play();
    w.pause->SetPausePanel(true);
    EXPECT_TRUE(w.pauseRoot->ActiveSelf());
    EXPECT_EQ(w.scene.time.timeScale, 0);
    EXPECT_TRUE(music->IsPaused());
    const double t = w.scene.time.time;
    // Frames still run while paused, but with a time scale of 0 the scene's clock does not
    // advance.
    w.Frames(30);
    EXPECT_EQ(w.scene.time.time, t);
    w.pause->SetPausePanel(false);
    EXPECT_EQ(w.scene.time.timeScale, 1);
    EXPECT_TRUE(music->IsPlaying());
    // Paused again so that Menu is pressed from the stopped state; leaving must also restore the
    // time scale, or the next mission would start frozen.
    w.pause->SetPausePanel(true);
    w.pause->OnMenuButtonPressed();
    EXPECT_EQ(w.scene.time.timeScale, 1);
    EXPECT_FALSE(w.pauseRoot->ActiveSelf());
    EXPECT_FALSE(w.game->GameLive());
    EXPECT_TRUE(w.missionMap->ActiveSelf());
    // The player object goes away by the next frame, not within the call, so the check waits for
    // one.
    w.Frames(1);
    EXPECT_EQ(VarnPlayer::Instance(), nullptr);
    // Abandoning a mission is not losing it, so no end panel may appear.
    EXPECT_FALSE(w.endPanel->ActiveSelf());
}

TEST_F(Panels, ThePauseKeyWorksOnlyDuringAMission) {
    // Makes one complete key press. Ending the input frame clears it, so the following call counts
    // as a new press and toggles the panel again.
    const auto pressPause = [this] {
        w.scene.Engine().Input().Press(InputButton::Pause);
        w.Frames(1);
        w.scene.Engine().Input().EndFrame();  // as the input step does at each frame's end
    };
    pressPause();
    EXPECT_FALSE(w.pauseRoot->ActiveSelf());
    Play(0);
    pressPause();
    EXPECT_TRUE(w.pauseRoot->ActiveSelf());
    pressPause();
    EXPECT_FALSE(w.pauseRoot->ActiveSelf());
    EXPECT_EQ(w.scene.time.timeScale, 1);
}

}  // namespace
