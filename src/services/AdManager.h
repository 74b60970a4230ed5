// The game's advert service: whether a rewarded video or a skippable interstitial is ready,
// showing them, the reward callback of the rewarded video on screen, and keeping an interstitial
// loaded (first after 120 s, then a check every 180 s).
#pragma once

#include <functional>

#include "data/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace varn {

class AdManager : public Singleton<AdManager> {
public:
    using CalBack = std::function<void(bool reward)>;
    static constexpr double FirstPreloadDelay = 120;  // game seconds
    static constexpr double PreloadInterval = 180;

    // A rewarded video closed or failed without its reward. Only the continue panel listens.
    Event OnAdNotRewarded;

    AdManager() = default;
    // A copy is a fresh service: no pending callback, no listeners.
    AdManager(const AdManager& o) : Singleton<AdManager>(o) {}

    void OnStart() override;

    bool RewardedAdReady() const;
    bool SkippableAdReady() const;
    // An advert covers the screen now (the pause key waits for it to end).
    bool AdShowing() const;
    Routine AdRequester();
    // Replaces any earlier pending callback.
    void ShowRewardedVideoAd(CalBack calBack);
    void ShowSkippableVideoAd();
    // Calls the pending callback, if any, with v; it is cleared in every case.
    void GiveReward(bool v);
    void OnRewardedAdNotRewarded();
    bool RewardPending() const { return static_cast<bool>(_calBack); }

private:
    CalBack _calBack;
};

}  // namespace varn
