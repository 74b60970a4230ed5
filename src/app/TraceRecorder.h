// The sim's trace sink: every run event stamped with its frame and game time, handed to its readers
// (the report, the timeline, the runner) as it happens and written as JSON lines to a file when one
// is given. Nothing is kept: a long run's trace costs no memory.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/StreamedFile.h"
#include "platform/core/Trace.h"

namespace varn {

struct Time;

class TraceRecorder : public TraceSink {
public:
    using Reader = std::function<void(const nlohmann::ordered_json& line)>;

    explicit TraceRecorder(const Time& clock) : clock(clock) {}
    ~TraceRecorder() override;
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // Installs this recorder as the channel's sink (a game's EngineContext::Trace()) until
    // Uninstall or destruction.
    void Install(TraceChannel& channel);
    void Uninstall();
    // Also writes each later event as one JSON line to path. False (reason in error) when it
    // cannot open.
    bool WriteTo(const std::string& path, std::string& error);
    // Closes the file; false (reason in error, naming the file) when any line did not reach it.
    bool Close(std::string& error);
    // Hears every later line, in order, after the readers added before it. A reader only reads:
    // the runner's own lines are added between frames.
    void AddReader(Reader reader);

    void Write(std::string_view event, std::initializer_list<TraceField> fields) override;
    // An event of the run itself (the runner's own lines), stamped the same way.
    void Add(std::string_view event, nlohmann::ordered_json fields);

    // Game seconds rounded to the millisecond, as every trace line carries them.
    static double RoundSeconds(double t);

private:
    nlohmann::ordered_json Stamp(std::string_view event) const;
    void Pass(nlohmann::ordered_json line);

    const Time& clock;
    std::vector<Reader> readers;
    StreamedFile file;
    TraceChannel* channel = nullptr;  // the one installed in
};

}  // namespace varn
