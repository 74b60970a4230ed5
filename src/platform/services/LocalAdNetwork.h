// The advert network of the desktop build and of tests: its adverts are a full-screen overlay. A
// rewarded video counts down five seconds and grants its reward only when it runs to the end; an
// interstitial can be skipped after two seconds and ends by itself after five. Availability is
// always, never, or now and then from its own seeded random stream.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Random.h"
#include "platform/services/AdNetwork.h"

namespace varn {

class AdOverlay;

class LocalAdNetwork : public AdNetwork {
public:
    static constexpr float RewardedSeconds = 5;
    static constexpr float InterstitialSkipAfter = 2;
    static constexpr float InterstitialSeconds = 5;
    static constexpr float FlakyPeriod = 10;         // seconds between changes of a flaky availability
    static constexpr float FlakyReadyChance = 0.6f;  // a flaky video is there this often
    static constexpr float FlakyFailChance = 0.2f;   // a flaky show or load fails this often
    static constexpr int NoAdsErrorCode = 509;
    static constexpr int NetworkErrorCode = 520;

    LocalAdNetwork(Scene& scene, Availability availability, uint32_t seed = 1);
    ~LocalAdNetwork() override;

    void ValidateIntegration() override;
    bool Init(const std::string& appKey) override;
    void SetListener(AdNetworkListener* value) override { listener = value; }
    void SetPaused(bool value) override { paused = value; }
    void Update(float realSeconds) override;

    bool IsRewardedAdReady() const override;
    void ShowRewardedAd() override;
    void LoadInterstitialAd() override;
    bool IsInterstitialAdReady() const override;
    void ShowInterstitialAd() override;

    // The advert on screen, if any (tests press its close button through it).
    const AdOverlay* Overlay() const { return overlay.get(); }
    bool Showing() const override { return overlay != nullptr; }
    // Presses the overlay's close button: an early close forfeits a reward; an interstitial closes
    // only once it can be skipped.
    void PressClose();

private:
    enum class Kind { Rewarded, Interstitial };

    void Open(Kind kind);
    void Finish();
    void ShowProgress();
    bool FlakyFails() { return availability == Availability::Flaky && random.Chance(FlakyFailChance); }
    void SetRewardedReady(bool ready);
    AdNetworkListener* Events();

    Scene& scene;
    Availability availability;
    Random random;
    AdNetworkListener* listener = nullptr;
    bool initialised = false;
    bool paused = false;
    bool rewardedReady = false;
    bool interstitialLoaded = false;
    float flakyClock = 0;

    std::unique_ptr<AdOverlay> overlay;
    Kind kind = Kind::Rewarded;
    float elapsed = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // for the close button's listener
};

}  // namespace varn
