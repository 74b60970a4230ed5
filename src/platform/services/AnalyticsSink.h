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

    // A sink that drops every event: a game's until its data folder is known.
    static std::unique_ptr<AnalyticsSink> Dropping();
};

}  // namespace varn
