// A headless scene with the advert service and its bridge, on a fake or the local advert network,
// with the settings the bridge reads; log lines are kept to look for leaks and errors.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/Settings.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/LocalAdNetwork.h"
#include "services/AdManager.h"
#include "services/AdNetworkBridge.h"
#include "support/TestEngine.h"

namespace varn::test {

// A network whose readiness tests set and whose events tests raise.
class FakeAdNetwork : public AdNetwork {
public:
    AdNetworkListener* listener = nullptr;
    bool rewardedReady = true;
    bool interstitialReady = false;
    int loads = 0;
    int rewardedShows = 0;
    int interstitialShows = 0;
    std::vector<double> loadTimes;
    const Scene* scene = nullptr;
    std::string initKey;

    void ValidateIntegration() override {}
    bool Init(const std::string& key) override {
        initKey = key;
        return true;
    }
    void SetListener(AdNetworkListener* l) override { listener = l; }
    void SetPaused(bool) override {}
    void Update(float) override {}
    bool IsRewardedAdReady() const override { return rewardedReady; }
    void ShowRewardedAd() override { ++rewardedShows; }
    void LoadInterstitialAd() override {
        ++loads;
        if (scene) loadTimes.push_back(scene->time.time);
    }
    bool IsInterstitialAdReady() const override { return interstitialReady; }
    void ShowInterstitialAd() override { ++interstitialShows; }
};

struct ServicesWorld {
    Scene scene;
    AdManager* ads = nullptr;
    AdNetworkBridge* bridge = nullptr;
    FakeAdNetwork* fake = nullptr;  // when built on the fake network
    std::vector<std::string> lines;
    std::vector<std::string> errors;

    // local: the real local network with this availability; otherwise the fake.
    explicit ServicesWorld(bool local = false, const std::string& availability = "ready",
                           const std::string& appKey = "varn0test") {
        test::TestEngine().SetSettings(Settings::FromJson(
            {{"adAppKey", appKey}, {"adAvailability", availability}}, nlohmann::json::object()));
        Log::SetConsoleLevel(LogLevel::Warning);  // the listener still sees every line
        Log::SetListener([this](LogLevel level, std::string_view line) {
            lines.emplace_back(line);
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        if (!local) {
            test::TestEngine().SetAdNetworkFactory([this](Scene& s) {
                auto network = std::make_unique<FakeAdNetwork>();
                network->scene = &s;
                fake = network.get();
                return network;
            });
        }
        GameObject* o = scene.CreateObject("Adverts");
        bridge = o->AddComponent<AdNetworkBridge>();
        ads = o->AddComponent<AdManager>();
        test::TestEngine().SetAdNetworkFactory({});
    }
    ~ServicesWorld() {
        scene.Clear();
        Log::SetListener({});
    }
    LocalAdNetwork* Local() const { return dynamic_cast<LocalAdNetwork*>(bridge->Network()); }
    void Frames(int n) { scene.RunFrames(n); }
    void Seconds(double s) { scene.RunSeconds(s); }
    bool Logged(const std::string& text) const {
        for (const std::string& l : lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

}  // namespace varn::test
