// The advertising network: rewarded videos and interstitials behind the five calls the game makes,
// plus start-up, pausing and the per-frame step. Events go to one listener, on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/AdNetworkListener.h"

namespace varn {

class Scene;

class AdNetwork {
public:
    // Whether adverts are to be had: always, never, or now and then (tests and `varn sim`).
    enum class Availability { Ready, None, Flaky };
    static constexpr const char* AppKeySetting = "adAppKey";
    static constexpr const char* AvailabilitySetting = "adAvailability";

    virtual ~AdNetwork() = default;

    virtual void ValidateIntegration() = 0;
    // False when the network refuses the key; it then has no adverts.
    virtual bool Init(const std::string& appKey) = 0;
    // Null stops the events.
    virtual void SetListener(AdNetworkListener* listener) = 0;
    virtual void SetPaused(bool paused) = 0;
    // Real seconds since the last step: countdowns and availability move on here.
    virtual void Update(float realSeconds) = 0;

    virtual bool IsRewardedAdReady() const = 0;
    virtual void ShowRewardedAd() = 0;
    virtual void LoadInterstitialAd() = 0;
    virtual bool IsInterstitialAdReady() const = 0;
    virtual void ShowInterstitialAd() = 0;
    // Whether an advert is on the screen now.
    virtual bool Showing() const { return false; }

    // An application key is 9 lowercase letters or digits.
    static bool IsValidAppKey(std::string_view key);
    // "ready", "none" or "flaky"; anything else is false and leaves out unchanged.
    static bool ParseAvailability(std::string_view text, Availability& out);

    // The scene's engine's network: the one its factory makes, else the local one on the scene,
    // from the settings.
    static std::unique_ptr<AdNetwork> Create(Scene& scene);
};

}  // namespace varn
