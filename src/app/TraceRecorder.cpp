/*
 * Turns trace events into JSON lines and passes each on at once. Write and Add both stamp the
 * line, append their fields and end in Pass, which feeds the open file first and then the readers.
 * The clock is held by reference, so it must outlive the recorder.
 */
#include "app/TraceRecorder.h"

#include <cmath>

#include "platform/core/Time.h"

namespace varn {

namespace {
// Doubles are rounded to four decimals, so 1.23456 becomes 1.2346; NaN and infinity, which JSON
// cannot hold, become 0.
nlohmann::ordered_json ToJson(const TraceValue& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string_view>) {
                return std::string(x);
            } else if constexpr (std::is_same_v<T, double>) {
                // Game values are floats: six significant digits say all they hold.
                return std::isfinite(x) ? std::round(x * 1e4) / 1e4 : 0.0;
            } else {
                return x;
            }
        },
        v.value);
}
}  // namespace

TraceRecorder::~TraceRecorder() {
    Uninstall();
}

void TraceRecorder::Install(TraceChannel& into) {
    Uninstall();
    channel = &into;
    channel->SetSink(this);
}

void TraceRecorder::Uninstall() {
    // Another sink may have taken the channel since Install; it stays in place.
    if (channel && channel->Sink() == this) channel->SetSink(nullptr);
    channel = nullptr;
}

bool TraceRecorder::WriteTo(const std::string& path, std::string& error) {
    return file.Open(path, error);
}

bool TraceRecorder::Close(std::string& error) {
    return file.Close(error);
}

void TraceRecorder::AddReader(Reader reader) {
    readers.push_back(std::move(reader));
}

double TraceRecorder::RoundSeconds(double t) {
    return std::round(t * 1000.0) / 1000.0;
}

nlohmann::ordered_json TraceRecorder::Stamp(std::string_view event) const {
    nlohmann::ordered_json line;
    line["frame"] = clock.frameCount;
    line["t"] = RoundSeconds(clock.time);
    line["event"] = std::string(event);
    return line;
}

void TraceRecorder::Write(std::string_view event, std::initializer_list<TraceField> fields) {
    nlohmann::ordered_json line = Stamp(event);
    // A field keyed frame, t or event would overwrite the stamp.
    for (const TraceField& f : fields) line[f.key] = ToJson(f.value);
    Pass(std::move(line));
}

void TraceRecorder::Add(std::string_view event, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line = Stamp(event);
    for (auto& [key, value] : fields.items()) line[key] = value;
    Pass(std::move(line));
}

void TraceRecorder::Pass(nlohmann::ordered_json line) {
    if (file.IsOpen()) {
        std::string text = line.dump();
        text += '\n';
        file.Append(text);
    }
    // A reader must not call AddReader from here: growing the vector would invalidate this loop's
    // iterators.
    for (const Reader& read : readers) read(line);
}

}  // namespace varn
