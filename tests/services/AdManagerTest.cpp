/*
 * Checks how the advert service times its preloads, hands out rewards and passes on readiness, and
 * how the bridge treats the network's app key. Most tests run on a fake network: they set its
 * flags, advance scene time and raise listener events by hand, then look at its counters and at
 * the callbacks. One frame is run before a test acts, because the bridge reads its key and starts
 * the network then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ServicesWorld.h"
#include "platform/core/EngineContext.h"
#include "support/TestEngine.h"

using namespace varn;
using varn::test::ServicesWorld;

namespace {

TEST(AdManager, NoInterstitialIsRequestedBefore120SecondsThenOneCheckEvery180) {
    ServicesWorld w;
    w.Frames(1);
    w.Seconds(119.9);
    EXPECT_EQ(w.fake->loads, 0);
    // The two steps bracket the mark: 119.9 s gives no request and 120.1 s gives one.
    w.Seconds(0.2);
    ASSERT_EQ(w.fake->loads, 1);
    EXPECT_NEAR(w.fake->loadTimes[0], 120, 0.02);
    // Loaded now: the next two checks find one ready and load nothing.
    w.fake->interstitialReady = true;
    // This takes the clock from 120.1 to 480.1 s, past the checks at 300 and 480.
    w.Seconds(360);
    EXPECT_EQ(w.fake->loads, 1);
    // Shown (no longer ready): the next check loads again, 180 s after the last check.
    w.fake->interstitialReady = false;
    w.Seconds(180);
    ASSERT_EQ(w.fake->loads, 2);
    EXPECT_NEAR(w.fake->loadTimes[1], 120 + 3 * 180, 0.02);
}

TEST(AdManager, PauseFreezesThePreloadClock) {
    ServicesWorld w;
    w.Frames(1);
    w.scene.time.timeScale = 0;
    // At 60 frames a second this would be 200 s, well past the first request at 120 s, but with a
    // time scale of 0 scene time stands still.
    w.scene.RunFrames(60 * 200);
    EXPECT_EQ(w.fake->loads, 0);
}

TEST(AdManager, AGrantedRewardCallsTheCallbackWithTrueExactlyOnce) {
    ServicesWorld w;
    w.Frames(1);
    std::vector<bool> calls;
    w.ads->ShowRewardedVideoAd([&calls](bool reward) { calls.push_back(reward); });
    EXPECT_EQ(w.fake->rewardedShows, 1);
    EXPECT_TRUE(calls.empty());
    // The first reward uses up the pending callback, so the second finds none to call and the
    // close has nothing left to report.
    w.fake->listener->OnRewardedVideoRewarded({});
    w.fake->listener->OnRewardedVideoRewarded({});  // a second reward for the same video
    w.fake->listener->OnRewardedVideoClosed();
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_FALSE(w.ads->RewardPending());
}

// Without a reward the callback is not even called with false; the continue panel learns of it
// through OnAdNotRewarded. The lambdas in the table capture nothing, which is what lets them
// convert to plain function pointers.
TEST(AdManager, ClosedOrFailedWithoutRewardRunsNoCallbackButTellsTheContinuePanel) {
    struct Case {
        const char* name;
        void (*end)(AdNetworkListener&);
    };
    const Case cases[] = {
        {"closed", [](AdNetworkListener& l) { l.OnRewardedVideoClosed(); }},
        {"show failed",
         [](AdNetworkListener& l) {
             l.OnRewardedVideoShowFailed({509, "no fill"});
         }},
    };
    for (const Case& c : cases) {
        ServicesWorld w;
        w.Frames(1);
        int called = 0;
        int notRewarded = 0;
        w.ads->OnAdNotRewarded.Add(nullptr, [&notRewarded] { ++notRewarded; });
        w.ads->ShowRewardedVideoAd([&called](bool) { ++called; });
        c.end(*w.fake->listener);
        EXPECT_EQ(called, 0) << c.name;
        EXPECT_EQ(notRewarded, 1) << c.name;
        EXPECT_TRUE(w.ads->RewardPending()) << c.name;  // pending until replaced or consumed
    }
}

TEST(AdManager, ARewardedVideoThatClosesAfterItsRewardIsNotReportedAsUnrewarded) {
    ServicesWorld w;
    w.Frames(1);
    int notRewarded = 0;
    w.ads->OnAdNotRewarded.Add(nullptr, [&notRewarded] { ++notRewarded; });
    w.ads->ShowRewardedVideoAd([](bool) {});
    w.fake->listener->OnRewardedVideoRewarded({});
    w.fake->listener->OnRewardedVideoClosed();
    EXPECT_EQ(notRewarded, 0);
}

TEST(AdManager, ANewVideoReplacesThePendingCallbackAndARewardWithoutOneDoesNothing) {
    ServicesWorld w;
    w.Frames(1);
    w.ads->GiveReward(true);  // nothing pending: nothing happens
    int first = 0;
    int second = 0;
    w.ads->ShowRewardedVideoAd([&first](bool) { ++first; });
    w.ads->ShowRewardedVideoAd([&second](bool) { ++second; });
    w.fake->listener->OnRewardedVideoRewarded({});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(AdManager, ReadyFlagsFollowTheNetwork) {
    ServicesWorld w;
    w.Frames(1);
    // Both flags are set to the opposite of the fake's defaults, so an answer that ignored the
    // network would not pass.
    w.fake->rewardedReady = false;
    w.fake->interstitialReady = true;
    EXPECT_FALSE(w.ads->RewardedAdReady());
    EXPECT_TRUE(w.ads->SkippableAdReady());
    w.ads->ShowSkippableVideoAd();
    EXPECT_EQ(w.fake->interstitialShows, 1);
}

TEST(AdNetworkBridge, StartsTheNetworkWithTheKeyAndNeverLogsIt) {
    ServicesWorld w(false, "ready", "k3y9abcde");
    w.Frames(1);
    EXPECT_EQ(w.fake->initKey, "k3y9abcde");
    EXPECT_TRUE(w.bridge->Initialised());
    // Finding this line shows that logging was captured, so the next check cannot pass merely
    // because the log is empty.
    EXPECT_TRUE(w.Logged("engine "));
    EXPECT_FALSE(w.Logged("k3y9abcde"));
}

TEST(AdNetworkBridge, AMalformedKeyTurnsAdvertsOffWithAnErrorThatDoesNotQuoteIt) {
    // The keys break the length or the character rule. The last one has eight characters but nine
    // bytes in UTF-8, so a byte count accepts its length and only the character check can reject
    // it.
    const char* keys[] = {"", "varn0tes", "varn0test1", "VARN0TEST", "varn-test", "varn test", "vårn0tes"};
    for (const char* key : keys) {
        ServicesWorld w(false, "ready", key);
        w.Frames(1);
        EXPECT_FALSE(w.bridge->Initialised()) << key;
        EXPECT_FALSE(w.ads->RewardedAdReady()) << key;
        ASSERT_EQ(w.errors.size(), 1u) << key;
        EXPECT_NE(w.errors[0].find("adAppKey"), std::string::npos);
        // Searching for an empty string matches at position 0, so the check makes sense only for a
        // key that has characters.
        if (*key) {
            EXPECT_EQ(w.errors[0].find(key), std::string::npos) << key;
        }
        EXPECT_TRUE(w.fake->initKey.empty()) << key;
    }
}

TEST(AdNetwork, AppKeysAreNineLowercaseLettersOrDigits) {
    EXPECT_TRUE(AdNetwork::IsValidAppKey("varn0test"));
    EXPECT_TRUE(AdNetwork::IsValidAppKey("123456789"));
    EXPECT_TRUE(AdNetwork::IsValidAppKey("abcdefghi"));
    EXPECT_FALSE(AdNetwork::IsValidAppKey("abcdefgh"));
    EXPECT_FALSE(AdNetwork::IsValidAppKey("abcdefghij"));
    EXPECT_FALSE(AdNetwork::IsValidAppKey("abcdEfghi"));
    // The explicit length keeps the zero byte inside the view. Without it the view would end after
    // four characters and fail on length instead.
    EXPECT_FALSE(AdNetwork::IsValidAppKey(std::string_view("abcd\0fghi", 9)));
}

}  // namespace

namespace {

// A missing key is a normal setup and logs no error, unlike a malformed one. The settings are
// replaced after the world is built, since its constructor puts in a valid key, and before the
// first frame, when the bridge reads it.
TEST(AdNetworkBridge, WithoutAnyKeySetAdvertsAreOffQuietly) {
    ServicesWorld w;
    test::TestEngine().SetSettings(varn::Settings());  // the bridge reads its key when it starts
    w.Frames(1);
    EXPECT_FALSE(w.bridge->Initialised());
    EXPECT_TRUE(w.fake->initKey.empty());
    EXPECT_TRUE(w.errors.empty());
}

}  // namespace
