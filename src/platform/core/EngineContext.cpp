#include "platform/core/EngineContext.h"

#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/render/CameraList.h"
#include "platform/render/Screen.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/GameInput.h"

namespace varn {

EngineContext::EngineContext()
    : random(std::make_unique<Random>()),
      screen(std::make_unique<Screen>()),
      input(std::make_unique<GameInput>()),
      app(std::make_unique<Application>()),
      cameras(std::make_unique<CameraList>()),
      trace(std::make_unique<TraceChannel>()) {}

EngineContext::~EngineContext() = default;

PrefsStore& EngineContext::Prefs() {
    if (!prefs) prefs = PrefsStore::OpenInMemory();
    return *prefs;
}

void EngineContext::SetPrefs(std::unique_ptr<PrefsStore> store) {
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

}  // namespace varn
