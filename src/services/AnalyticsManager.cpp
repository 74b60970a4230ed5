/*
 * Hands each event name to four places in turn: the list of this run, the trace, the analytics
 * sink and the log; a repeated name is listed again.
 */
#include "services/AnalyticsManager.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/services/AnalyticsSink.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<AnalyticsManager>("AnalyticsManager");
}  // namespace

void AnalyticsManager::ShootEvent(const std::string& eventName) {
    sentEvents.push_back(eventName);
    Engine().Trace().Emit("analytics", {{"name", eventName}});
    Engine().Analytics().Send(eventName);
    Log::Info("Analytics: event " + eventName);
}

}  // namespace varn
