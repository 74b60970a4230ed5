// Reports named events (one per stage won) to the analytics service. Until the service is
// connected, the events sent this run are kept in order and written to the log.
#pragma once

#include <string>
#include <vector>

#include "data/Singleton.h"

namespace varn {

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    void ShootEvent(const std::string& eventName);
    const std::vector<std::string>& SentEvents() const { return sentEvents; }

private:
    std::vector<std::string> sentEvents;
};

}  // namespace varn
