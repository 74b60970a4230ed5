/*
 * Checks that a trace channel passes events to the sink it has been given and drops them when it
 * has none. LineSink flattens each event into one line of text, so the tests compare whole
 * strings.
 */
#include "platform/core/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varn {
namespace {

// Keeps what it hears as text, "event key=value ...".
class LineSink : public TraceSink {
public:
    std::vector<std::string> lines;
    void Write(std::string_view event, std::initializer_list<TraceField> fields) override {
        std::string line(event);
        for (const TraceField& f : fields) {
            line += std::string(" ") + f.key + "=";
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // Text and bool are picked out before the numbers: std::to_string takes no
                    // string_view, and would print true as 1.
                    if constexpr (std::is_same_v<T, std::string_view>) {
                        line += std::string(v);
                    } else if constexpr (std::is_same_v<T, bool>) {
                        line += v ? "true" : "false";
                    } else {
                        // std::to_string gives floats six decimals, so 12.5f reads 12.500000 while
                        // the int 3 stays 3, which shows the type survived.
                        line += std::to_string(v);
                    }
                },
                f.value.value);
        }
        lines.push_back(line);
    }
};

TEST(TraceTest, WithoutASinkNothingIsHeard) {
    TraceChannel trace;
    EXPECT_FALSE(trace.On());
    trace.Emit("hit", {{"damage", 5}});  // no sink: must simply return
}

TEST(TraceTest, ASinkHearsEveryFieldWithItsType) {
    LineSink sink;
    TraceChannel trace;
    trace.SetSink(&sink);
    const std::string who = "Rifleman";
    trace.Emit("hit", {{"who", who}, {"damage", 12.5f}, {"health", 3}, {"open", true}});
    trace.Emit("control");
    // From here "lost" must not become a third line.
    trace.SetSink(nullptr);
    trace.Emit("lost");
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[0], "hit who=Rifleman damage=12.500000 health=3 open=true");
    EXPECT_EQ(sink.lines[1], "control");
}

}  // namespace
}  // namespace varn
