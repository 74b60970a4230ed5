/*
 * Chooses the ad network for a scene and checks the texts that configure one. Create prefers the
 * factory held by the engine context and otherwise builds the local network, whose availability
 * comes from the game settings.
 */
#include "platform/services/AdNetwork.h"

#include "platform/content/Settings.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/LocalAdNetwork.h"

namespace varn {

namespace {

std::unique_ptr<AdNetwork> MakeLocal(Scene& scene) {
    const std::string text = scene.Engine().GameSettings().GetString(AdNetwork::AvailabilitySetting, "ready");
    AdNetwork::Availability availability = AdNetwork::Availability::Ready;
    // A text that does not parse leaves availability at Ready, so the warning is all that follows.
    if (!AdNetwork::ParseAvailability(text, availability)) {
        Log::Warning(std::string("Settings: setting \"") + AdNetwork::AvailabilitySetting +
                     "\" should be \"ready\", \"none\" or \"flaky\"; using \"ready\"");
    }
    return std::make_unique<LocalAdNetwork>(scene, availability);
}

}  // namespace

bool AdNetwork::IsValidAppKey(std::string_view key) {
    // Exactly nine characters, each a lower-case ASCII letter or a digit.
    if (key.size() != 9) return false;
    for (const char c : key) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// The match is exact, so "Ready" fails; on failure out keeps its value, which MakeLocal relies on.
bool AdNetwork::ParseAvailability(std::string_view text, Availability& out) {
    if (text == "ready") {
        out = Availability::Ready;
    } else if (text == "none") {
        out = Availability::None;
    } else if (text == "flaky") {
        out = Availability::Flaky;
    } else {
        return false;
    }
    return true;
}

std::unique_ptr<AdNetwork> AdNetwork::Create(Scene& scene) {
    if (const EngineContext::AdNetworkFactory& make = scene.Engine().AdNetworks()) return make(scene);
    return MakeLocal(scene);
}

}  // namespace varn
