#include "app/TraceRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/Time.h"

namespace varn {

namespace {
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

void TraceRecorder::Install() {
    Trace::SetSink(this);
    installed = true;
}

void TraceRecorder::Uninstall() {
    if (installed) Trace::SetSink(nullptr);
    installed = false;
}

bool TraceRecorder::WriteTo(const std::string& path_, std::string& error) {
    path = path_;
    file.open(path, std::ios::out | std::ios::trunc);
    if (!file) {
        error = "cannot write the trace to " + path + ": " + std::strerror(errno);
        return false;
    }
    for (const nlohmann::ordered_json& line : events) WriteLine(line);
    return true;
}

bool TraceRecorder::Close(std::string& error) {
    if (!file.is_open()) return true;
    file.close();
    if (file.fail() && writeError == 0) writeError = errno != 0 ? errno : EIO;
    if (writeError == 0) return true;
    error = "cannot write " + path + ": " + std::strerror(writeError);
    return false;
}

void TraceRecorder::WriteLine(const nlohmann::ordered_json& line) {
    if (!file.is_open() || !file) return;
    file << line.dump() << '\n';
    if (!file && writeError == 0) writeError = errno != 0 ? errno : EIO;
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
    for (const TraceField& f : fields) line[f.key] = ToJson(f.value);
    Keep(std::move(line));
}

void TraceRecorder::Add(std::string_view event, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line = Stamp(event);
    for (auto& [key, value] : fields.items()) line[key] = value;
    Keep(std::move(line));
}

void TraceRecorder::Keep(nlohmann::ordered_json line) {
    WriteLine(line);
    events.push_back(std::move(line));
}

}  // namespace varn
