/*
 * Checks that analytics events end up as one JSON object per line with a name and a UTC time, and
 * that the manager passes events on in order. The file tests write through a real sink into a
 * temporary folder and parse the file again; a fixed clock makes the times exact. The manager test
 * swaps in a sink that only records names.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/JsonLinesAnalyticsSink.h"
#include "services/AnalyticsManager.h"

using namespace varn;

namespace {

// Leftovers of an earlier run are deleted first, because the sink appends and old lines would
// spoil the counts. Each test needs its own name, or it would wipe another's folder.
std::filesystem::path FreshFolder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("varn-analytics-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Parsing throws on a line that is not valid JSON, so reading also checks the format. A file that
// cannot be opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// The engine takes ownership of the sink, so names go to a vector the test holds and can read
// afterwards.
class RecordingSink : public AnalyticsSink {
public:
    explicit RecordingSink(std::vector<std::string>& names) : names(names) {}
    void Send(const std::string& name) override { names.push_back(name); }
    std::vector<std::string>& names;
};

TEST(Analytics, EventsAreAppendedAsJsonLinesWithNameAndUtcTime) {
    const auto dir = FreshFolder("lines");
    const auto file = dir / AnalyticsSink::FileName;
    using namespace std::chrono;
    const system_clock::time_point t = sys_days{2024y / 5 / 1} + 12h + 3min + 4s + 250ms;
    JsonLinesAnalyticsSink sink(file, [t] { return t; });
    sink.Send("Lvl0_4");
    JsonLinesAnalyticsSink again(file, [t] { return t + 1s; });  // a later run appends
    again.Send("Lvl1_0");
    // Both sinks are still open here, so each line must reach the file during Send and not when
    // the sink is destroyed.
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"name", "Lvl0_4"}, {"time", "2024-05-01T12:03:04.250Z"}}));
    EXPECT_EQ(lines[1]["name"], "Lvl1_0");
    EXPECT_EQ(lines[1]["time"], "2024-05-01T12:03:05.250Z");
    std::filesystem::remove_all(dir);
}

TEST(Analytics, ANameThatNeedsEscapingStaysOneValidLine) {
    const auto dir = FreshFolder("escape");
    const auto file = dir / AnalyticsSink::FileName;
    JsonLinesAnalyticsSink sink(file);
    // The name holds a real line break. Written unescaped, it would split the record in two and
    // parsing would throw.
    sink.Send("a \"b\"\nc");
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "a \"b\"\nc");
    std::filesystem::remove_all(dir);
}

TEST(Analytics, AnUnwritableFileIsReportedOnceByNameAndTheGameGoesOn) {
    const auto dir = FreshFolder("unwritable");
    // The extra folder is never created, so the file cannot be opened for writing.
    const auto file = dir / "missing-folder" / AnalyticsSink::FileName;
    std::vector<std::string> errors;
    Log::SetListener([&errors](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    JsonLinesAnalyticsSink sink(file);
    sink.Send("Lvl0_0");
    sink.Send("Lvl0_1");
    // The listener refers to a local vector, so it is removed before the assertion that may leave
    // the test early.
    Log::SetListener({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(Analytics, ShootEventSendsTheNameThroughTheSinkAndKeepsItInOrder) {
    std::vector<std::string> names;
    Scene scene;
    scene.Engine().SetAnalytics(std::make_unique<RecordingSink>(names));
    auto* analytics = scene.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    analytics->ShootEvent("Lvl0_4");
    analytics->ShootEvent("Lvl1_0");
    EXPECT_EQ(names, (std::vector<std::string>{"Lvl0_4", "Lvl1_0"}));
    EXPECT_EQ(analytics->SentEvents(), names);
}

TEST(Analytics, UtcFormatCoversTheEpochAndMilliseconds) {
    using namespace std::chrono;
    EXPECT_EQ(JsonLinesAnalyticsSink::FormatUtc(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
    // 1999 ms must come out as 1 s and 999 ms, cut and not rounded up to 2 s.
    EXPECT_EQ(JsonLinesAnalyticsSink::FormatUtc(system_clock::time_point{} + 1999ms),
              "1970-01-01T00:00:01.999Z");
}

}  // namespace
