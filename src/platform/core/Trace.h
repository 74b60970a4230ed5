// The game's run events (a stage starts, an enemy fires, the player is hit...), for `varn sim`'s
// trace, timeline and report. Each engine context has its channel (EngineContext::Trace()); without
// a sink nothing is built or kept: an Emit is one pointer test.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace varn {

// One field's value; text is only viewed, so it must outlive the Emit call (a temporary does).
struct TraceValue {
    std::variant<int64_t, double, bool, std::string_view> value;

    TraceValue(int v) : value(int64_t(v)) {}
    TraceValue(long v) : value(int64_t(v)) {}
    TraceValue(long long v) : value(int64_t(v)) {}
    TraceValue(unsigned v) : value(int64_t(v)) {}
    TraceValue(unsigned long v) : value(int64_t(v)) {}
    TraceValue(float v) : value(double(v)) {}
    TraceValue(double v) : value(v) {}
    TraceValue(bool v) : value(v) {}
    TraceValue(const char* v) : value(std::string_view(v)) {}
    TraceValue(const std::string& v) : value(std::string_view(v)) {}
    TraceValue(std::string_view v) : value(v) {}
};

struct TraceField {
    const char* key;
    TraceValue value;
};

// Receives every event while installed; it stamps the frame and the game time itself.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void Write(std::string_view event, std::initializer_list<TraceField> fields) = 0;
};

class TraceChannel {
public:
    void Emit(std::string_view event, std::initializer_list<TraceField> fields = {}) const {
        if (sink) sink->Write(event, fields);
    }
    bool On() const { return sink != nullptr; }
    // One sink at a time; null removes it. The caller keeps it alive while installed.
    void SetSink(TraceSink* s) { sink = s; }
    TraceSink* Sink() const { return sink; }

private:
    TraceSink* sink = nullptr;
};

}  // namespace varn
