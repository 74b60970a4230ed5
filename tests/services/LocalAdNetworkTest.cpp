/*
 * Runs the advert service on the local network, which shows its own overlay with a countdown and a
 * close button. The fixture starts the world and records rewards and unrewarded endings; tests
 * start an advert, let scene time pass, and press the close button or wait for the end. Separate
 * tests build a world for each availability setting and check readiness, failures and log lines.
 */
#include <gtest/gtest.h>

#include <set>

#include "ServicesWorld.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/services/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"

using namespace varn;
using varn::test::ServicesWorld;

namespace {

class LocalAdverts : public ::testing::Test {
protected:
    LocalAdverts() : w(true) {
        w.Frames(1);
        w.ads->OnAdNotRewarded.Add(nullptr, [this] { ++notRewarded; });
    }
    void WatchRewarded() {
        w.ads->ShowRewardedVideoAd([this](bool reward) { rewards.push_back(reward); });
    }
    GameObject* Overlay() const { return w.scene.Find("AdvertOverlay"); }
    // Null means that no overlay exists or that its close button is not active yet, so tests can
    // use it to see whether closing is allowed.
    Button* CloseButton() const {
        GameObject* o = Overlay();
        Transform* close = o ? o->transform.Find("Close") : nullptr;
        return close && close->gameObject->ActiveInHierarchy() ? close->gameObject->GetComponent<Button>()
                                                               : nullptr;
    }
    // Needs an overlay on screen, as the result of the search is used without a check.
    std::string SecondsShown() const {
        Transform* t = Overlay()->transform.Find("Countdown/Seconds");
        return t->gameObject->GetComponent<Text>()->text;
    }

    ServicesWorld w;
    std::vector<bool> rewards;
    int notRewarded = 0;
};

TEST_F(LocalAdverts, ARewardedVideoCountsDownFiveSecondsAndThenGrantsTheReward) {
    ASSERT_TRUE(w.ads->RewardedAdReady());
    WatchRewarded();
    w.Frames(1);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(SecondsShown(), "5");
    EXPECT_TRUE(w.ads->AdShowing());
    EXPECT_FALSE(w.ads->RewardedAdReady());  // one at a time
    w.Seconds(4.8);
    // About 0.2 s is left, so the display rounds up: it shows 1 until the time is over and not 0
    // during the last second.
    EXPECT_EQ(SecondsShown(), "1");
    EXPECT_TRUE(rewards.empty());
    w.Seconds(0.25);
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(notRewarded, 0);
    // The reward arrives first; the overlay is expected to be gone only after one more frame.
    w.Frames(1);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(w.ads->AdShowing());
    EXPECT_TRUE(w.ads->RewardedAdReady());
}

TEST_F(LocalAdverts, ClosingARewardedVideoEarlyGrantsNothing) {
    WatchRewarded();
    w.Seconds(4.5);
    ASSERT_NE(CloseButton(), nullptr);
    CloseButton()->Click();
    // This runs on to 7.5 s, past the five second mark, to show that a closed video cannot grant
    // its reward later.
    w.Seconds(3);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(notRewarded, 1);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(LocalAdverts, AnInterstitialCanBeSkippedOnlyAfterTwoSecondsAndEndsByItself) {
    w.bridge->LoadInterstitialAd();
    ASSERT_TRUE(w.ads->SkippableAdReady());
    w.ads->ShowSkippableVideoAd();
    EXPECT_FALSE(w.ads->SkippableAdReady());  // shown once
    w.Seconds(1.9);
    EXPECT_EQ(CloseButton(), nullptr);
    // This goes straight to the network, past the inactive button, to check that the network
    // itself enforces the two seconds.
    w.Local()->PressClose();  // too early: nothing
    EXPECT_TRUE(w.Local()->Showing());
    w.Seconds(0.2);
    ASSERT_NE(CloseButton(), nullptr);
    CloseButton()->Click();
    EXPECT_FALSE(w.Local()->Showing());
    // Left alone, the next one closes itself after five seconds.
    w.bridge->LoadInterstitialAd();
    // Showing used up the first advert, so a new one had to be loaded before this call.
    w.ads->ShowSkippableVideoAd();
    w.Seconds(5.05);
    EXPECT_FALSE(w.Local()->Showing());
    EXPECT_EQ(notRewarded, 0);  // interstitials do not touch the continue offer
}

TEST_F(LocalAdverts, TheOverlayTakesEveryTouch) {
    w.scene.Engine().View().SetSize(540, 960);
    w.bridge->LoadInterstitialAd();
    w.ads->ShowSkippableVideoAd();
    w.Frames(1);
    UIEventSystem events(w.scene);
    // The points are the centre, a spot near the lower-left corner and one near the right edge, so
    // a gap at the borders would be noticed too.
    for (const Vector2 p : {Vector2{270, 480}, Vector2{5, 5}, Vector2{535, 300}}) {
        const Graphic* hit = events.TopmostTarget(p);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->GetTransform()->IsChildOf(&Overlay()->transform));
    }
}

TEST_F(LocalAdverts, ACountdownStandsStillWhileTheApplicationIsPaused) {
    WatchRewarded();
    // The pause is the network's own switch: scene time goes on, yet 10 s, twice the countdown,
    // bring no reward. No frame ran before the pause, so the full five seconds remain afterwards.
    w.Local()->SetPaused(true);
    w.Seconds(10);
    EXPECT_TRUE(rewards.empty());
    w.Local()->SetPaused(false);
    w.Seconds(5.05);
    EXPECT_EQ(rewards.size(), 1u);
}

TEST(LocalAdNetworkAvailability, FollowsTheSetting) {
    struct Case {
        const char* setting;
        bool everReady;
        bool everMissing;
    };
    const Case cases[] = {{"ready", true, false}, {"none", false, true}, {"flaky", true, true}};
    for (const Case& c : cases) {
        ServicesWorld w(true, c.setting);
        w.Frames(1);
        bool sawReady = false;
        bool sawMissing = false;
        // The conditional picks one of the two flags as the target of the assignment. The 20
        // samples span 190 s, in which the flaky setting must show both states and the others just
        // one.
        for (int i = 0; i < 20; ++i) {
            (w.ads->RewardedAdReady() ? sawReady : sawMissing) = true;
            w.Seconds(10);
        }
        EXPECT_EQ(sawReady, c.everReady) << c.setting;
        EXPECT_EQ(sawMissing, c.everMissing) << c.setting;
    }
}

TEST(LocalAdNetworkAvailability, WithNoAdvertsAShowFailsAndTheContinuePanelHearsOfIt) {
    ServicesWorld w(true, "none");
    w.Frames(1);
    int notRewarded = 0;
    int rewarded = 0;
    w.ads->OnAdNotRewarded.Add(nullptr, [&notRewarded] { ++notRewarded; });
    w.ads->ShowRewardedVideoAd([&rewarded](bool) { ++rewarded; });
    w.bridge->LoadInterstitialAd();
    // No frame has run since the calls, so both failures are reported within the calls themselves.
    // The pending callback stays uncalled, as with any show that fails.
    EXPECT_EQ(notRewarded, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(w.ads->SkippableAdReady());
    EXPECT_EQ(w.scene.Find("AdvertOverlay"), nullptr);
    EXPECT_TRUE(w.Logged("show failed: code 509"));
    EXPECT_TRUE(w.Logged("interstitial load failed"));
}

TEST(LocalAdNetworkAvailability, AnUnknownSettingWarnsAndMeansReady) {
    // A value outside the known three is not an error: it is logged under the setting's name and
    // adverts stay available.
    ServicesWorld w(true, "sometimes");
    w.Frames(1);
    EXPECT_TRUE(w.ads->RewardedAdReady());
    EXPECT_TRUE(w.Logged("adAvailability"));
}

}  // namespace
