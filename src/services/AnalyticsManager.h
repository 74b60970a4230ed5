// Reports named events (one per stage won) to the analytics service, and keeps the names sent
// this run in order (run reports list them).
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
