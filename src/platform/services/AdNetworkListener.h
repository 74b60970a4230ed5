// What the advertising network tells its user: rewarded-video and interstitial events with their
// details. Every handler has a default that ignores the event.
#pragma once

#include <string>

namespace varn {

struct AdPlacement {
    std::string name = "DefaultRewardedVideo";
    std::string rewardName = "Continue";
    int rewardAmount = 1;
};

struct AdError {
    int code = 0;
    std::string description;
};

struct AdImpression {
    std::string adUnit;  // "rewarded_video" or "interstitial"
    std::string network;
    double revenue = 0;
};

class AdNetworkListener {
public:
    virtual ~AdNetworkListener() = default;

    virtual void OnRewardedVideoAvailabilityChanged(bool) {}
    virtual void OnRewardedVideoOpened() {}
    virtual void OnRewardedVideoClosed() {}
    virtual void OnRewardedVideoStarted() {}
    virtual void OnRewardedVideoEnded() {}
    virtual void OnRewardedVideoRewarded(const AdPlacement&) {}
    virtual void OnRewardedVideoShowFailed(const AdError&) {}
    virtual void OnRewardedVideoClicked(const AdPlacement&) {}

    virtual void OnInterstitialReady() {}
    virtual void OnInterstitialLoadFailed(const AdError&) {}
    virtual void OnInterstitialShowSucceeded() {}
    virtual void OnInterstitialShowFailed(const AdError&) {}
    virtual void OnInterstitialClicked() {}
    virtual void OnInterstitialOpened() {}
    virtual void OnInterstitialClosed() {}

    virtual void OnImpressionData(const AdImpression&) {}
};

}  // namespace varn
