/*
 * Writes the record of a run as JSON text, reads it back and checks that a damaged one is refused
 * with the name of the bad field. Sample builds the record that most tests start from; it goes
 * through ToText, the JSON parser and FromJson, the same path in each test. The reader works field
 * by field and gives an empty result plus a reason when one is wrong.
 */
#include "app/RunRecord.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

// The three inputs differ in kind and source, so that a finger with a position, a button and a
// pair of axes each pass through the text. Two of them share frame 12, so their order in the list
// matters.
RunRecord Sample() {
    RunRecord r;
    r.missions = {0, 2};
    r.ads = "flaky";
    r.maxFrames = 5000;
    r.autoplay = true;
    r.seed = 3;
    r.autopilotSeed = 11;
    r.adsSeed = 12;
    r.prefs = {{"CoinString", 120}, {"UnlockedLevels", 1}};
    r.settings = {{"adAvailability", "none"}};
    r.frames = 900;
    InputEvent down;
    down.frame = 10;
    down.kind = InputEvent::Kind::Down;
    down.source = InputEvent::Source::Runner;
    down.pointer = 9;
    // Both numbers are exact in binary, which lets the text test below compare them letter by
    // letter.
    down.position = {270.5f, 96.25f};
    InputEvent press;
    press.frame = 12;
    press.kind = InputEvent::Kind::Press;
    press.source = InputEvent::Source::Autopilot;
    press.button = InputButton::Card2;
    InputEvent keys;
    keys.frame = 12;
    keys.kind = InputEvent::Kind::Keys;
    keys.source = InputEvent::Source::File;
    keys.position = {-1, 0.5f};
    r.inputs = {down, press, keys};
    return r;
}

TEST(RunRecordTest, ATextRecordReadsBackTheSame) {
    const RunRecord r = Sample();
    std::string error;
    // Going through the text and not just a JSON value also tests how the numbers are printed.
    const auto back = RunRecord::FromJson(nlohmann::json::parse(r.ToText()), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->missions, r.missions);
    EXPECT_EQ(back->ads, r.ads);
    EXPECT_EQ(back->maxFrames, r.maxFrames);
    EXPECT_TRUE(back->autoplay);
    EXPECT_EQ(back->seed, 3u);
    EXPECT_EQ(back->autopilotSeed, 11u);
    EXPECT_EQ(back->adsSeed, 12u);
    EXPECT_EQ(back->prefs, r.prefs);
    EXPECT_EQ(back->settings, r.settings);
    EXPECT_EQ(back->frames, 900);
    // Compares whole events in order, so a position that changed by the smallest step would fail.
    EXPECT_EQ(back->inputs, r.inputs);
}

TEST(RunRecordTest, InputsAreOneALine) {
    // The text starts with the line break and the indent, so it matches an input that begins its
    // own line. Fields have a fixed order, and an input carries those of its own kind: the press
    // has a button but no pointer or position.
    const std::string text = Sample().ToText();
    EXPECT_NE(
        text.find(
            "\n    {\"frame\":10,\"by\":\"runner\",\"kind\":\"down\",\"pointer\":9,\"x\":270.5,\"y\":96.25}"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("{\"frame\":12,\"by\":\"autopilot\",\"kind\":\"press\",\"button\":\"card2\"}"),
              std::string::npos);
}

struct BadRecord {
    const char* change;  // a JSON patch path and value, applied to the sample
    nlohmann::json value;
    const char* message;
};

TEST(RunRecordTest, ABrokenRecordNamesItsField) {
    // Several numbers are just past a limit or far beyond it. 4294967296 is one more than a 32-bit
    // seed holds, and 5000000000 cut to 32 bits would turn into 705032704, a believable amount of
    // coins. 1e30 and 1e10 are floating-point values, which must be checked against the range
    // before they are converted, as converting one that does not fit is undefined in C++.
    const BadRecord cases[] = {
        {"/format", "something", "format"},
        {"/version", 99, "version: 99"},
        {"/seeds/game", "one", "seeds.game: wants a whole number from 0 to 4294967295, not a JSON string"},
        {"/seeds/game", -1, "seeds.game: wants a whole number from 0 to 4294967295, not -1"},
        {"/seeds/autopilot", 4294967296LL, "seeds.autopilot: wants a whole number from 0 to 4294967295"},
        {"/seeds/ads", 1e30, "seeds.ads: wants a whole number from 0 to 4294967295, not 1e+30"},
        {"/options/max_frames", 0, "options.max_frames: wants a whole number from 1"},
        {"/options/max_frames", -5, "options.max_frames: wants a whole number from 1"},
        {"/options/max_frames", 2.5, "options.max_frames: wants a whole number from 1"},
        {"/screen/0", 0, "screen[0]: wants a whole number from 1 to 16384"},
        {"/screen/1", 1e10, "screen[1]: wants a whole number from 1 to 16384"},
        {"/prefs/CoinString", 5000000000LL, "prefs.CoinString: wants a whole number"},
        {"/frames", -1, "frames: wants a whole number from 0"},
        {"/options", "x", "options: an object is needed"},
        {"/options/autoplay", "yes", "options.autoplay: true or false is needed"},
        {"/options/monkey", nullptr, "options.monkey: true or false is needed"},
        {"/inputs/0/by", 1.5, "inputs[0]: by: 'a JSON number' is not runner"},
        {"/inputs/0/kind", nullptr, "inputs[0]: kind: 'a JSON null' is not down"},
        {"/inputs/1/button", true, "inputs[1]: button: 'a JSON boolean' is not pause"},
        {"/inputs/0/x", 1e300, "inputs[0]: x, y: numbers from -1000000 to 1000000"},
        {"/inputs/0/pointer", 5000000000LL, "inputs[0]: pointer: a finger number from 0 to 255"},
        {"/options/missions", "x", "options.missions"},
        {"/options/ads", "often", "options.ads"},
        {"/screen", nlohmann::json::array({540}), "screen"},
        {"/inputs/0/kind", "tap", "inputs[0]: kind: 'tap'"},
        {"/inputs/1/button", "card9", "inputs[1]: button"},
        {"/inputs/0/frame", 0, "inputs[0]: frame"},
        {"/inputs/2/x", "left", "inputs[2]: x, y"},
    };
    for (const BadRecord& c : cases) {
        // The sample is parsed afresh for each case, so one fault is present at a time and the
        // message can be tied to it.
        nlohmann::json j = nlohmann::json::parse(Sample().ToText());
        // The path replaces a value inside the record: "/inputs/1/button" is the button of the
        // second input.
        j[nlohmann::json::json_pointer(c.change)] = c.value;
        std::string error;
        EXPECT_FALSE(RunRecord::FromJson(j, error)) << c.change;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.change << ": " << error;
    }
}

TEST(RunRecordTest, PositionsAreWrittenAsShortDecimalsThatReadBackExactly) {
    RunRecord r = Sample();
    // None of these is exact in binary. 221.6f is really 221.600006..., and printed with all its
    // digits it would show that tail.
    for (float x : {221.6f, 0.07f, 539.99f, 123.45f}) {
        InputEvent e;
        e.frame = 3;
        e.kind = InputEvent::Kind::Move;
        e.position = {x, x / 3};
        // The event is normalised before it is stored, so the comparison at the end is with the
        // normalised position and not with the raw x.
        r.inputs = {e.Normalised()};
        const std::string text = r.ToText();
        // A run of four zeros is the mark of such a tail, as in 221.60000610.
        EXPECT_EQ(text.find("0000"), std::string::npos) << text;
        std::string error;
        const auto back = RunRecord::FromJson(nlohmann::json::parse(text), error);
        ASSERT_TRUE(back) << error;
        // The short text must still give back the very same floats; nearly equal is not enough.
        EXPECT_EQ(back->inputs, r.inputs) << x;
    }
}

// Load reports a file it cannot open in the same way as bad content: an empty result, with the
// path in the reason.
TEST(RunRecordTest, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(RunRecord::Load("/nonexistent/run.json", error));
    EXPECT_NE(error.find("/nonexistent/run.json"), std::string::npos);
}

}  // namespace
}  // namespace varn
