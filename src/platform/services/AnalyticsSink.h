// Where named analytics events go. The game's sink appends one JSON line per event, with its name
// and UTC time, to analytics.jsonl in the data folder.
#pragma once

#include <memory>
#include <string>

namespace varn {

class AnalyticsSink {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    virtual ~AnalyticsSink() = default;
    virtual void Send(const std::string& eventName) = 0;

    // The game's sink: until one is installed, the JSON-lines file in the main data folder (or,
    // when there is none, a sink that drops events).
    static AnalyticsSink& Main();
    static void SetMain(std::unique_ptr<AnalyticsSink> sink);
};

}  // namespace varn
