/*
 * Turns each event into one JSON line and appends it to the file, opening and closing the file
 * within the same call. No stream is kept between events.
 */
#include "platform/services/JsonLinesAnalyticsSink.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace varn {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file, Clock clock)
    : file(std::move(file)), clock(std::move(clock)) {}

std::string JsonLinesAnalyticsSink::FormatUtc(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch());
    // floor, not truncation, keeps millis within 0 to 999 before 1970 too: -1 ms gives second -1
    // and -1 + 1000 = 999.
    const std::time_t seconds = static_cast<std::time_t>(floor<std::chrono::seconds>(ms).count());
    const int millis = static_cast<int>(ms.count() - static_cast<long long>(seconds) * 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

void JsonLinesAnalyticsSink::Send(const std::string& eventName) {
    const auto now = clock ? clock() : std::chrono::system_clock::now();
    const nlohmann::json line = {{"name", eventName}, {"time", FormatUtc(now)}};
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << line.dump() << '\n';
    // The stream buffers, so a failed write may show only after the flush; hence the second test.
    if (out) {
        out.flush();
        if (out) return;
    }
    // The flag is never cleared, so later failures stay silent.
    if (!failureReported) {
        failureReported = true;
        Log::Error("Analytics: cannot append to " + file.string() + "; events are not kept");
    }
}

}  // namespace varn
