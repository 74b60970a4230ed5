/*
 * Passes advert requests down to AdNetworkBridge and takes the outcome of a rewarded video back
 * from it. The bridge is looked up afresh for each request, so a scene without one reads as
 * "nothing ready". One routine, started in OnStart, keeps asking for an interstitial while none is
 * loaded.
 */
#include "services/AdManager.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Trace.h"
#include "services/AdNetworkBridge.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<AdManager>("AdManager");
}

void AdManager::OnStart() {
    StartRoutine(AdRequester(), "AdRequester");
}

bool AdManager::RewardedAdReady() const {
    const AdNetworkBridge* bridge = AdNetworkBridge::Instance();
    return bridge && bridge->IsRewardedAdReady();
}

bool AdManager::SkippableAdReady() const {
    const AdNetworkBridge* bridge = AdNetworkBridge::Instance();
    return bridge && bridge->IsInterstitialAdReady();
}

bool AdManager::AdShowing() const {
    const AdNetworkBridge* bridge = AdNetworkBridge::Instance();
    return bridge && bridge->Network() && bridge->Network()->Showing();
}

// Checks fall at 120, 300, 480 game seconds and so on; a round that finds an interstitial ready,
// or no bridge, only waits for the next.
Routine AdManager::AdRequester() {
    co_await Seconds(FirstPreloadDelay);
    while (true) {
        if (AdNetworkBridge* bridge = AdNetworkBridge::Instance();
            bridge && !bridge->IsInterstitialAdReady()) {
            bridge->LoadInterstitialAd();
        }
        co_await Seconds(PreloadInterval);
    }
}

void AdManager::ShowRewardedVideoAd(CalBack calBack) {
    // Stored before the bridge is asked, because the bridge can report back within the same call.
    _calBack = std::move(calBack);
    Engine().Trace().Emit("advert", {{"kind", "rewarded"}, {"outcome", "asked"}});
    if (AdNetworkBridge* bridge = AdNetworkBridge::Instance()) {
        bridge->ShowRewardedAd();
    } else {
        // With no bridge nothing else would report the outcome, so the listeners are told here.
        OnRewardedAdNotRewarded();
    }
}

void AdManager::ShowSkippableVideoAd() {
    Engine().Trace().Emit("advert", {{"kind", "interstitial"}, {"outcome", "asked"}});
    if (AdNetworkBridge* bridge = AdNetworkBridge::Instance()) bridge->ShowInterstitialAd();
}

// Cleared before the call, so a callback may ask for another advert.
void AdManager::GiveReward(bool v) {
    Engine().Trace().Emit("advert", {{"kind", "rewarded"}, {"outcome", v ? "rewarded" : "not rewarded"}});
    CalBack pending = std::move(_calBack);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    _calBack = nullptr;
    if (pending) pending(v);
}

void AdManager::OnRewardedAdNotRewarded() {
    Engine().Trace().Emit("advert", {{"kind", "rewarded"}, {"outcome", "not rewarded"}});
    OnAdNotRewarded.Invoke();
}

}  // namespace varn
