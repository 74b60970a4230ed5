// The sim's trace sink: every run event stamped with its frame and game time, kept for the report
// and the timeline, and written as JSON lines to a file when one is given.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Trace.h"

namespace varn {

struct Time;

class TraceRecorder : public TraceSink {
public:
    explicit TraceRecorder(const Time& clock) : clock(clock) {}
    ~TraceRecorder() override;
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // Installs this recorder as the game's trace sink until Uninstall or destruction.
    void Install();
    void Uninstall();
    // Also writes each event as one JSON line to path. False (reason in error) when it cannot open.
    bool WriteTo(const std::string& path, std::string& error);
    // Closes the file; false (reason in error, naming the file) when any line did not reach it.
    bool Close(std::string& error);

    void Write(std::string_view event, std::initializer_list<TraceField> fields) override;
    // An event of the run itself (the runner's own lines), stamped the same way.
    void Add(std::string_view event, nlohmann::ordered_json fields);

    const std::vector<nlohmann::ordered_json>& Events() const { return events; }

    // Game seconds rounded to the millisecond, as every trace line carries them.
    static double RoundSeconds(double t);

private:
    nlohmann::ordered_json Stamp(std::string_view event) const;
    void Keep(nlohmann::ordered_json line);
    void WriteLine(const nlohmann::ordered_json& line);

    const Time& clock;
    std::vector<nlohmann::ordered_json> events;
    std::ofstream file;
    std::string path;
    int writeError = 0;  // errno of the first line that did not reach the file
    bool installed = false;
};

}  // namespace varn
