/*
 * Plays adverts as an overlay in the scene and reports each step to the listener. Init must accept
 * a key before anything can be ready; the Show calls then open the overlay, Update runs its clock,
 * and either Finish or PressClose ends it. The overlay pointer doubles as the state "an advert is
 * on screen", so one advert runs at a time. Under flaky availability, random draws decide
 * readiness and failures, so the order of calls affects the outcome for a given seed.
 */
#include "platform/services/LocalAdNetwork.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/services/AdOverlay.h"

namespace varn {

namespace {
// A listener for when none is set, so the network can always report.
AdNetworkListener& Nobody() {
    static AdNetworkListener none;
    return none;
}
}  // namespace

LocalAdNetwork::LocalAdNetwork(Scene& scene, Availability availability, uint32_t seed)
    : scene(scene), availability(availability), random(seed) {}

// The overlay's objects last until the end of the frame, so its close button can outlive this
// network; the cleared flag makes a late press do nothing.
LocalAdNetwork::~LocalAdNetwork() {
    *alive = false;
}

AdNetworkListener* LocalAdNetwork::Events() {
    return listener ? listener : &Nobody();
}

void LocalAdNetwork::ValidateIntegration() {
    Log::Info("LocalAdNetwork: integration valid (local overlay adverts)");
}

bool LocalAdNetwork::Init(const std::string& appKey) {
    if (!IsValidAppKey(appKey)) {
        Log::Error("LocalAdNetwork: the application key was refused; adverts are off");
        return false;
    }
    // Set before the availability event, so a listener that asks IsRewardedAdReady from its
    // handler gets true.
    initialised = true;
    SetRewardedReady(availability == Availability::Ready ||
                     (availability == Availability::Flaky && random.Chance(FlakyReadyChance)));
    return true;
}

void LocalAdNetwork::SetRewardedReady(bool ready) {
    // Only a change is reported: with no adverts to be had, a first Init sends no event, as the
    // flag starts false.
    if (ready == rewardedReady) return;
    rewardedReady = ready;
    Events()->OnRewardedVideoAvailabilityChanged(ready);
}

bool LocalAdNetwork::IsRewardedAdReady() const {
    return initialised && rewardedReady && !overlay;
}

bool LocalAdNetwork::IsInterstitialAdReady() const {
    return initialised && interstitialLoaded;
}

void LocalAdNetwork::LoadInterstitialAd() {
    if (!initialised || availability == Availability::None || FlakyFails()) {
        Events()->OnInterstitialLoadFailed({NoAdsErrorCode, "Load Fail - No ads to show"});
        return;
    }
    interstitialLoaded = true;
    Events()->OnInterstitialReady();
}

void LocalAdNetwork::ShowRewardedAd() {
    if (!IsRewardedAdReady()) {
        Events()->OnRewardedVideoShowFailed({NoAdsErrorCode, "Show Fail - No ads to show"});
        return;
    }
    // A failed show leaves rewardedReady as it was, so the video can be tried again at once.
    if (FlakyFails()) {
        Events()->OnRewardedVideoShowFailed({NetworkErrorCode, "Show Fail - Network error"});
        return;
    }
    Open(Kind::Rewarded);
    Events()->OnRewardedVideoOpened();
    Events()->OnRewardedVideoStarted();
    Events()->OnImpressionData({"rewarded_video", "local", 0});
}

void LocalAdNetwork::ShowInterstitialAd() {
    if (!IsInterstitialAdReady() || overlay) {
        Events()->OnInterstitialShowFailed({NoAdsErrorCode, "Show Fail - No ads to show"});
        return;
    }
    // Cleared before the failure draw, so a failed show uses up the loaded advert too and another
    // load is needed.
    interstitialLoaded = false;  // an interstitial is shown once
    if (FlakyFails()) {
        Events()->OnInterstitialShowFailed({NetworkErrorCode, "Show Fail - Network error"});
        return;
    }
    Open(Kind::Interstitial);
    Events()->OnInterstitialOpened();
    Events()->OnInterstitialShowSucceeded();
    Events()->OnImpressionData({"interstitial", "local", 0});
}

void LocalAdNetwork::Open(Kind k) {
    kind = k;
    elapsed = 0;
    const std::weak_ptr<bool> token = alive;
    // The lambda holds a weak token beside this: once the network is gone the lock fails, and this
    // is not touched.
    overlay = std::make_unique<AdOverlay>(scene, "Advertisement", [this, token] {
        if (const auto a = token.lock(); a && *a) PressClose();
    });
    // A rewarded video can be closed from the start; an interstitial's button stays hidden until
    // ShowProgress brings it back.
    overlay->ShowClose(kind == Kind::Rewarded);
    ShowProgress();
}

void LocalAdNetwork::ShowProgress() {
    const float length = kind == Kind::Rewarded ? RewardedSeconds : InterstitialSeconds;
    // Rounded up, so with 4.2 seconds left it shows 5, and 0 does not appear while time remains.
    overlay->SetSecondsLeft(static_cast<int>(std::ceil(std::max(length - elapsed, 0.0f))));
    if (kind == Kind::Rewarded) {
        overlay->SetHint("Watch to the end to continue");
    } else if (elapsed >= InterstitialSkipAfter) {
        overlay->SetHint("");
        overlay->ShowClose(true);
    } else {
        overlay->SetHint("You can skip in a moment");
    }
}

void LocalAdNetwork::Update(float realSeconds) {
    if (paused || !initialised) return;
    // The flaky clock stands still while an advert is up, so availability does not change in the
    // middle of one.
    if (availability == Availability::Flaky && !overlay) {
        flakyClock += realSeconds;
        if (flakyClock >= FlakyPeriod) {
            flakyClock = 0;
            SetRewardedReady(random.Chance(FlakyReadyChance));
        }
    }
    if (!overlay) return;
    elapsed += realSeconds;
    const float length = kind == Kind::Rewarded ? RewardedSeconds : InterstitialSeconds;
    // Summed frame times can fall just short of the length; the small tolerance saves an extra
    // frame.
    if (elapsed >= length - 1e-6f) {
        Finish();
        return;
    }
    ShowProgress();
}

// The advert ran to its end: a rewarded video grants its reward, then either kind closes.
void LocalAdNetwork::Finish() {
    const Kind k = kind;
    // Removed before the events, so a handler may already show the next advert.
    overlay.reset();
    if (k == Kind::Rewarded) {
        Events()->OnRewardedVideoEnded();
        Events()->OnRewardedVideoRewarded(AdPlacement{});
        Events()->OnRewardedVideoClosed();
    } else {
        Events()->OnInterstitialClosed();
    }
}

void LocalAdNetwork::PressClose() {
    if (!overlay) return;
    if (kind == Kind::Interstitial) {
        // The hidden button cannot stop a direct call, so the time is checked here as well.
        if (elapsed < InterstitialSkipAfter) return;
        overlay.reset();
        Events()->OnInterstitialClosed();
        return;
    }
    overlay.reset();  // closed early: no reward
    Events()->OnRewardedVideoClosed();
}

}  // namespace varn
