// The thin bridge to the advert network: starts it with the application key, forwards the game's
// five calls, hears its events (logging each) and passes a granted reward to the advert service.
#pragma once

#include <memory>

#include "data/Singleton.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdNetworkListener.h"

namespace varn {

class AdNetworkBridge : public Singleton<AdNetworkBridge>, public AdNetworkListener {
public:
    AdNetworkBridge() = default;
    // A copy gets a network of its own when it is created in a scene.
    AdNetworkBridge(const AdNetworkBridge& o) : Singleton<AdNetworkBridge>(o), AdNetworkListener() {}

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool IsRewardedAdReady() const;
    void ShowRewardedAd();
    void LoadInterstitialAd();
    bool IsInterstitialAdReady() const;
    void ShowInterstitialAd();

    AdNetwork* Network() const { return network.get(); }
    bool Initialised() const { return initialised; }

    void OnRewardedVideoAvailabilityChanged(bool available) override;
    void OnRewardedVideoOpened() override;
    void OnRewardedVideoClosed() override;
    void OnRewardedVideoStarted() override;
    void OnRewardedVideoEnded() override;
    void OnRewardedVideoRewarded(const AdPlacement& placement) override;
    void OnRewardedVideoShowFailed(const AdError& error) override;
    void OnRewardedVideoClicked(const AdPlacement& placement) override;
    void OnInterstitialReady() override;
    void OnInterstitialLoadFailed(const AdError& error) override;
    void OnInterstitialShowSucceeded() override;
    void OnInterstitialShowFailed(const AdError& error) override;
    void OnInterstitialClicked() override;
    void OnInterstitialOpened() override;
    void OnInterstitialClosed() override;
    void OnImpressionData(const AdImpression& impression) override;

private:
    void OnApplicationPause(bool paused);
    // A rewarded video that ends without its reward lets the continue panel go on counting.
    void ReportNoReward();

    std::unique_ptr<AdNetwork> network;
    bool initialised = false;
    bool appPaused = false;
    bool rewardedThisShow = false;
};

}  // namespace varn
