/*
 * Builds a game's context and hands out its services. Program-wide ones sit in a Services block
 * that contexts on one thread can share through a shared_ptr, while the rest belongs to each
 * context. Several are made on first request, so a setter called earlier decides what is used and
 * one called later replaces it.
 */
#include "platform/core/EngineContext.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/content/DataFolders.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/Settings.h"
#include "platform/core/Application.h"
#include "platform/core/LogOutput.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/render/CameraList.h"
#include "platform/render/Screen.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/GameInput.h"

namespace varn {

namespace {
// Per thread, which is what lets each game's thread have its own running context.
thread_local EngineContext* running = nullptr;
}  // namespace

// The log comes first so that it is the last to go: the resources' workers may write to it.
struct EngineContext::Services {
    LogOutput log;
    DataFolders folders;
    Settings settings;
    std::unique_ptr<ResourceStore> resources;
    std::vector<WebClient*> webClients;  // oldest first
    AdNetworkFactory adNetworks;
};

EngineContext::EngineContext() : EngineContext(Detached{}) {
    if (running) {
        // The block just made by the delegated constructor is dropped for the running one's.
        // Shared ownership keeps that block alive even if the running context goes first.
        services = running->services;
        return;
    }
    running = this;
    LogOutput::SetRunning(&services->log);
}

// Leaves the thread's running pointer alone, so the destructor of such a context has nothing to
// undo.
EngineContext::EngineContext(Detached)
    : services(std::make_shared<Services>()),
      random(std::make_unique<Random>()),
      screen(std::make_unique<Screen>()),
      input(std::make_unique<GameInput>()),
      app(std::make_unique<Application>()),
      cameras(std::make_unique<CameraList>()),
      trace(std::make_unique<TraceChannel>()) {}

EngineContext::~EngineContext() {
    if (running != this) return;
    // Cleared before the members are destroyed, so code run by their destructors cannot reach a
    // half-destroyed context through Running.
    running = nullptr;
    LogOutput::SetRunning(nullptr);
}

PrefsStore& EngineContext::Prefs() {
    if (!prefs) prefs = PrefsStore::OpenInMemory();
    return *prefs;
}

void EngineContext::SetPrefs(std::unique_ptr<PrefsStore> store) {
    // Destroys the previous store, so references got from Prefs earlier become invalid; after a
    // null store, the next Prefs call makes an in-memory one.
    prefs = std::move(store);
}

AnalyticsSink& EngineContext::Analytics() {
    if (!analytics) analytics = AnalyticsSink::Dropping();
    return *analytics;
}

void EngineContext::SetAnalytics(std::unique_ptr<AnalyticsSink> sink) {
    analytics = std::move(sink);
}

UrlOpener& EngineContext::Urls() {
    if (!urls) urls = UrlOpener::System();
    return *urls;
}

void EngineContext::SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
    urls = std::move(opener);
}

EngineContext& EngineContext::Running() {
    if (!running) throw std::logic_error("no engine context runs on this thread");
    return *running;
}

bool EngineContext::IsRunning() {
    return running != nullptr;
}

const DataFolders& EngineContext::Folders() const {
    return services->folders;
}

void EngineContext::SetFolders(DataFolders folders) {
    services->folders = std::move(folders);
}

const Settings& EngineContext::GameSettings() const {
    return services->settings;
}

void EngineContext::SetSettings(Settings settings) {
    services->settings = std::move(settings);
}

ResourceStore& EngineContext::Resources() {
    // The folder is read once, when the store is made: a later SetFolders does not move an
    // existing store.
    if (!services->resources)
        services->resources = std::make_unique<ResourceStore>(services->folders.Resources());
    return *services->resources;
}

void EngineContext::SetResources(std::unique_ptr<ResourceStore> store) {
    services->resources = std::move(store);
}

LogOutput& EngineContext::Logs() {
    return services->log;
}

WebClient* EngineContext::Web() const {
    // Clients are kept in order of joining: with A then B the answer is B, and once B leaves it is
    // A again.
    return services->webClients.empty() ? nullptr : services->webClients.back();
}

void EngineContext::AddWebClient(WebClient& client) {
    // Only the address is kept, so a client must be removed before it is destroyed.
    services->webClients.push_back(&client);
}

void EngineContext::RemoveWebClient(WebClient& client) {
    std::erase(services->webClients, &client);
}

const EngineContext::AdNetworkFactory& EngineContext::AdNetworks() const {
    // May be an empty function, and calling one throws, so the caller has to test it first.
    return services->adNetworks;
}

void EngineContext::SetAdNetworkFactory(AdNetworkFactory factory) {
    services->adNetworks = std::move(factory);
}

}  // namespace varn
