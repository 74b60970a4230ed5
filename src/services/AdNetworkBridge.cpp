/*
 * Owns the advert network object and turns its events into log lines and calls on AdManager. The
 * network is created in OnCreate, listened to between OnEnable and OnDisable, started in OnStart
 * if the key passes its checks, and ticked every update. Until Init succeeds, the ready queries
 * answer false and interstitial calls do nothing, while a rewarded request is answered as a failed
 * show. Of the events, only rewarded, closed and show failed reach AdManager; the others are just
 * logged.
 */
#include "services/AdNetworkBridge.h"

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/Settings.h"
#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Version.h"
#include "services/AdManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<AdNetworkBridge>("AdNetworkBridge");

void Say(const std::string& line) {
    Log::Info("AdNetworkBridge: " + line);
}

std::string Details(const AdError& e) {
    return "code " + std::to_string(e.code) + ", " + e.description;
}
}  // namespace

void AdNetworkBridge::OnCreate() {
    network = AdNetwork::Create(GetScene());
}

void AdNetworkBridge::OnEnable() {
    if (network) network->SetListener(this);
}

// Takes the listener away while this component is disabled, so the network keeps no pointer to it.
void AdNetworkBridge::OnDisable() {
    if (network) network->SetListener(nullptr);
}

void AdNetworkBridge::OnDestroy() {
    network.reset();
}

// The key is a secret: its value never reaches the log.
void AdNetworkBridge::OnStart() {
    if (!network) return;
    network->ValidateIntegration();
    Say(std::string("engine ") + VersionString());
    // A missing or malformed key leaves initialised false, which is what turns adverts off for the
    // calls below.
    if (!Engine().GameSettings().Has(AdNetwork::AppKeySetting)) {
        Say("no application key is set; adverts are off");
        return;
    }
    const std::string key = Engine().GameSettings().GetString(AdNetwork::AppKeySetting);
    if (!AdNetwork::IsValidAppKey(key)) {
        Log::Error(std::string("AdNetworkBridge: setting \"") + AdNetwork::AppKeySetting +
                   "\" should be 9 lowercase letters or digits; adverts are off");
        return;
    }
    // The only place initialised can become true, and it lies past the null check on network; the
    // calls below therefore test initialised alone.
    initialised = network->Init(key);
}

void AdNetworkBridge::OnUpdate() {
    if (!network) return;
    // Passes on changes only: appPaused starts false, so a game that is never paused reports
    // nothing, and a pause lasting many updates is reported once.
    if (Engine().App().Paused() != appPaused) OnApplicationPause(Engine().App().Paused());
    network->Update(GetTime().unscaledDeltaTime);
}

void AdNetworkBridge::OnApplicationPause(bool paused) {
    appPaused = paused;
    network->SetPaused(paused);
    Say(std::string("application ") + (paused ? "paused" : "resumed"));
}

bool AdNetworkBridge::IsRewardedAdReady() const {
    return initialised && network->IsRewardedAdReady();
}

void AdNetworkBridge::ShowRewardedAd() {
    // Cleared before anything can report back: if the last show was rewarded and this one fails, a
    // leftover true would make ReportNoReward swallow the failure.
    rewardedThisShow = false;
    if (!initialised) {
        // Takes the same path as a real failure: it logs "code 0, adverts are off" and then tells
        // AdManager, so the asker gets an answer even with adverts off.
        OnRewardedVideoShowFailed({0, "adverts are off"});
        return;
    }
    network->ShowRewardedAd();
}

void AdNetworkBridge::LoadInterstitialAd() {
    if (initialised) network->LoadInterstitialAd();
}

bool AdNetworkBridge::IsInterstitialAdReady() const {
    return initialised && network->IsInterstitialAdReady();
}

void AdNetworkBridge::ShowInterstitialAd() {
    if (initialised) network->ShowInterstitialAd();
}

// Called on both close and failure. After a granted reward the close that follows stops at the
// flag, so one show does not count as rewarded and unrewarded at once.
void AdNetworkBridge::ReportNoReward() {
    if (rewardedThisShow) return;
    if (AdManager* ads = AdManager::Instance()) ads->OnRewardedAdNotRewarded();
}

void AdNetworkBridge::OnRewardedVideoAvailabilityChanged(bool available) {
    Say(std::string("rewarded video availability changed: ") + (available ? "true" : "false"));
}

void AdNetworkBridge::OnRewardedVideoOpened() {
    Say("rewarded video opened");
}

void AdNetworkBridge::OnRewardedVideoClosed() {
    Say("rewarded video closed");
    ReportNoReward();
}

void AdNetworkBridge::OnRewardedVideoStarted() {
    Say("rewarded video started");
}

void AdNetworkBridge::OnRewardedVideoEnded() {
    Say("rewarded video ended");
}

void AdNetworkBridge::OnRewardedVideoRewarded(const AdPlacement& p) {
    Say("rewarded video rewarded: " + std::to_string(p.rewardAmount) + " " + p.rewardName + " (" + p.name +
        ")");
    // Set before GiveReward, whose callback may ask for another advert. That request clears the
    // flag for the new show; setting it afterwards would mark the new show as already rewarded.
    rewardedThisShow = true;
    if (AdManager* ads = AdManager::Instance()) ads->GiveReward(true);
}

void AdNetworkBridge::OnRewardedVideoShowFailed(const AdError& e) {
    Say("rewarded video show failed: " + Details(e));
    ReportNoReward();
}

void AdNetworkBridge::OnRewardedVideoClicked(const AdPlacement& p) {
    Say("rewarded video clicked (" + p.name + ")");
}

void AdNetworkBridge::OnInterstitialReady() {
    Say("interstitial ready");
}

void AdNetworkBridge::OnInterstitialLoadFailed(const AdError& e) {
    Say("interstitial load failed: " + Details(e));
}

void AdNetworkBridge::OnInterstitialShowSucceeded() {
    Say("interstitial show succeeded");
}

void AdNetworkBridge::OnInterstitialShowFailed(const AdError& e) {
    Say("interstitial show failed: " + Details(e));
}

void AdNetworkBridge::OnInterstitialClicked() {
    Say("interstitial clicked");
}

void AdNetworkBridge::OnInterstitialOpened() {
    Say("interstitial opened");
}

void AdNetworkBridge::OnInterstitialClosed() {
    Say("interstitial closed");
}

void AdNetworkBridge::OnImpressionData(const AdImpression& i) {
    Say("impression: " + i.adUnit + " from " + i.network + ", revenue " + std::to_string(i.revenue));
}

}  // namespace varn
