// Broken recipe, song and clip files give errors naming the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClipStore.h"
#include "platform/audio/Song.h"
#include "platform/audio/SoundRecipe.h"

namespace varn {
namespace {

// Runs the call and gives back the text of what it throws. A call that throws nothing yields text
// that holds none of the expected messages, so a file wrongly accepted fails the test. Something
// thrown that is not a std::exception passes through to the test framework.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// One broken file and the text its error must contain. The message is looked up as a substring, so
// a row may stop early: the vowel row leaves out the list of allowed names, which can then grow
// without a change here.
struct BadRecipe {
    const char* json;
    const char* message;
};

// The last two rows test totals, not single fields. Ringing: 1000 plays have 999 intervals between
// them, and 999 x 120 s + 60 s for the last play = 119940 s, over 120. Synthesis: 100 s x 8 voices
// x 10 repeats is already 8000 s, over 600. List indices in the messages count from 0, so
// layers[1] is the second layer.
const BadRecipe kBadRecipes[] = {
    {R"({"layers": []})", "bad.sfx.json: layers: needs at least one layer"},
    {R"({"layers": [{"wave": "sine"}], "speed": 2})", "bad.sfx.json: speed: unknown field"},
    {R"({"layers": [{"wave": "organ"}]})",
     "bad.sfx.json: layers[0].wave: \"organ\" is not one of sine, square"},
    {R"({"layers": [{"frequency": -5}]})",
     "bad.sfx.json: layers[0].frequency: expected a number from 0 to 20000"},
    {R"({"layers": [{}, {"envelope": {"attack": "fast"}}]})",
     "bad.sfx.json: layers[1].envelope.attack: expected a number"},
    {R"({"layers": [{"filters": [{"type": "lowpass"}]}]})",
     "bad.sfx.json: layers[0].filters[0].cutoff: missing"},
    {R"({"layers": [{"vowels": [{"vowel": "y"}]}]})",
     "bad.sfx.json: layers[0].vowels[0].vowel: \"y\" is not one of"},
    {R"({"layers": [{"bend": [[0, 1], [0.5]]}]})",
     "bad.sfx.json: layers[0].bend[1]: expected [time, semitones]"},
    {R"({"layers": [{}], "loop": true})", "bad.sfx.json: loop: a loop needs a duration or a repeat interval"},
    {R"({"layers": [{}], "repeat": {"count": 0}})",
     "bad.sfx.json: repeat.count: expected a whole number from 1"},
    {R"({"layers": [{}], "reverb": {"size": 3}})",
     "bad.sfx.json: reverb.size: expected a number from 0 to 1"},
    {R"([1, 2])", "bad.sfx.json: (root): expected an object"},
    {R"({"layers": [{"length": 60}], "repeat": {"count": 1000, "interval": 120}})",
     "bad.sfx.json: (root): the sound would ring for 119940 seconds with its layers and repeats; a sound "
     "lasts at most 120"},
    {R"({"layers": [{"length": 100, "voices": 8}], "repeat": {"count": 10}})",
     "bad.sfx.json: (root): the layers' voices and filters would take 8002 seconds of synthesis over the "
     "repeats; at most 600"},
};

TEST(AudioFormatErrors, RecipeErrorsNameFileAndField) {
    for (const BadRecipe& bad : kBadRecipes) {
        SCOPED_TRACE(bad.json);
        // The JSON is parsed inside the guarded call too, so a slip in a row's own text shows up
        // as a wrong message and not as an uncaught exception.
        const std::string error =
            ErrorOf([&] { SoundRecipe::Parse(nlohmann::json::parse(bad.json), "bad.sfx.json"); });
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}

// Not a JSON document but one key with its value, without outer braces, so it can be dropped in
// after an opening brace.
const char* kInstrument = R"("instruments": {"lead": {"recipe": {"layers": [{"wave": "saw"}]}}})";

// Rows holding INSTR, LONG or ELEVEN are not JSON until the test below has replaced those words.
// Steps count from 0, so in "C4 - H9 ." the bad note is step 2. In the ELEVEN row one pass lasts
// 40 x 0.75 = 30 s: ten passes make exactly 300 s, which is allowed, and the error falls on the
// eleventh entry, order[10].
const BadRecipe kBadSongs[] = {
    {R"({"instruments": {}, "patterns": {}, "order": []})",
     "bad.song.json: instruments: needs at least one instrument"},
    {"{INSTR, \"patterns\": {\"a\": {\"drums\": \"x . x .\"}}, \"order\": [\"a\"]}",
     "bad.song.json: patterns.a.drums: no instrument of that name"},
    {"{INSTR, \"patterns\": {\"a\": {\"lead\": \"C4 - H9 .\"}}, \"order\": [\"a\"]}",
     "bad.song.json: patterns.a.lead: step 2: \"H9\" is not a note"},
    {"{INSTR, \"patterns\": {\"a\": {\"lead\": \"- C4\"}}, \"order\": [\"a\"]}",
     "bad.song.json: patterns.a.lead: step 0: \"-\" holds no note"},
    {"{INSTR, \"patterns\": {\"a\": {\"lead\": \"C4 .\"}}, \"order\": [\"a\", \"b\"]}",
     "bad.song.json: order[1]: no pattern named \"b\""},
    {"{INSTR, \"tempo\": 1000, \"patterns\": {\"a\": {\"lead\": \"C4\"}}, \"order\": [\"a\"]}",
     "bad.song.json: tempo: expected a number from 20 to 400"},
    {R"({"instruments": {"lead": {"recipe": {"layers": [{"wave": "buzz"}]}}}, "patterns": {}, "order": []})",
     "bad.song.json (instruments.lead.recipe): layers[0].wave: \"buzz\" is not one of"},
    // 40 steps of 0.75 s: eleven times through is over 300 s.
    {"{INSTR, \"tempo\": 20, \"patterns\": {\"a\": {\"lead\": \"C4 LONG\"}}, \"order\": ELEVEN}",
     "bad.song.json: order[10]: the song would last over 300 seconds; a song lasts at most 300"},
    {R"({"instruments": {"lead": {"recipe": {"layers": [{"wave": "saw", "voices": 8}], "repeat": {"count": 50}},)"
     R"( "gate": 1}}, "tempo": 20, "patterns": {"a": {"lead": "C4 - - - - - - - - - - - - - - - - - - - - - - -"}},)"
     R"( "order": ["a"]})",
     "bad.song.json: (root): the instruments' notes would take"},
};

TEST(AudioFormatErrors, SongErrorsNameFileAndField) {
    for (const BadRecipe& bad : kBadSongs) {
        std::string json = bad.json;
        // The number given to each replace is the length of the marker word and must change with
        // it. A row without the marker stays as it is.
        if (auto at = json.find("INSTR"); at != std::string::npos) json.replace(at, 5, kInstrument);
        if (auto at = json.find("LONG"); at != std::string::npos) {
            std::string held;
            // 39 holds after the C4 make the 40 steps the row counts on. The first has no space
            // before it because the row already has one after C4.
            for (int i = 0; i < 39; ++i) held += i ? " -" : "-";
            json.replace(at, 4, held);
        }
        if (auto at = json.find("ELEVEN"); at != std::string::npos) {
            // Writes a JSON list of eleven "a" entries, brackets and quotes included, so the row
            // supplies none.
            json.replace(at, 6, nlohmann::json(std::vector<std::string>(11, "a")).dump());
        }
        SCOPED_TRACE(json);
        const std::string error = ErrorOf([&] { Song::Parse(nlohmann::json::parse(json), "bad.song.json"); });
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}

TEST(AudioFormatErrors, PatternTracksOfDifferentLengthsAreRefused) {
    const std::string json = std::string("{") + kInstrument +
                             R"(, "patterns": {"a": {"lead": "C4 . .", "lead2": "C4"}}, "order": ["a"]})";
    auto parsed = nlohmann::json::parse(json);
    // The second track needs an instrument of its own name. Without it the file would also break
    // the rule that each track names an instrument, and that error could come instead of the one
    // about lengths.
    parsed["instruments"]["lead2"] = parsed["instruments"]["lead"];
    const std::string error = ErrorOf([&] { Song::Parse(parsed, "bad.song.json"); });
    EXPECT_NE(error.find("bad.song.json: patterns.a.lead2: has 1 steps, the pattern's other tracks 3"),
              std::string::npos)
        << error;
}

// Gives each test its own folder on disk with an Audio folder inside, which stands in for the
// resources folder a store is opened on. The test's name is part of the path, so tests running
// side by side do not share files.
class AudioFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("varn_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An output stream does not create folders, so Write depends on this having run.
        std::filesystem::create_directories(root / "Audio");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a store reads it.
        std::ofstream(root / "Audio" / name) << text;
    }
    std::filesystem::path root;
};

TEST_F(AudioFiles, BrokenJsonNamesTheFile) {
    Write("Broken.sfx.json", "{\"layers\": [");
    AudioClipStore store(root.string());
    const std::string error = ErrorOf([&] { store.Load("Audio/Broken"); });
    EXPECT_NE(error.find("Broken.sfx.json: not valid JSON"), std::string::npos) << error;
}

TEST_F(AudioFiles, AMissingClipNamesWhereItWasLookedFor) {
    AudioClipStore store(root.string());
    const std::string error = ErrorOf([&] { store.Load("Audio/Nowhere"); });
    EXPECT_NE(error.find("Audio/Nowhere.sfx.json: no such sound"), std::string::npos) << error;
}

TEST_F(AudioFiles, PathsOutsideTheAudioFolderAreRefused) {
    AudioClipStore store(root.string());
    // In turn: a step up out of the folder, an absolute path, another folder, no name after the
    // slash, and a character that is not allowed.
    for (const char* path : {"Audio/../secret", "/etc/passwd", "Guns/Gun5", "Audio/", "Audio/a b"}) {
        const std::string error = ErrorOf([&] { store.Load(path); });
        EXPECT_NE(error.find("not a resource path under Audio/"), std::string::npos) << path << ": " << error;
    }
}

TEST_F(AudioFiles, AnInstrumentFileThatIsMissingIsNamed) {
    // A recipe given as a string is the name of a file. Patterns and order are empty, which must
    // not be reported ahead of the missing instrument.
    Write("Tune.song.json",
          R"({"instruments": {"lead": {"recipe": "Lead.sfx.json"}}, "patterns": {}, "order": []})");
    AudioClipStore store(root.string());
    const std::string error = ErrorOf([&] { store.Load("Audio/Tune"); });
    EXPECT_NE(error.find("Lead.sfx.json: No such file or directory"), std::string::npos) << error;
}

TEST_F(AudioFiles, ClipsLoadOnceAndAreListedInNameOrder) {
    // B is written before A, so the order expected from List is not simply the order of creation.
    Write("B.sfx.json", R"({"layers": [{"wave": "sine", "length": 0.05}]})");
    Write("A.song.json",
          R"({"instruments": {"lead": {"recipe": "B.sfx.json"}}, "patterns": {"p": {"lead": "C4 - . ."}},
                            "order": ["p"]})");
    AudioClipStore store(root.string());
    EXPECT_EQ(store.List(), (std::vector<std::string>{"Audio/A", "Audio/B"}));
    // Compares pointers: the second load must hand back the same clip object, not an equal one.
    EXPECT_EQ(store.Load("Audio/B"), store.Load("Audio/B"));
    // The song file says nothing of looping; a song's clip loops by itself.
    EXPECT_TRUE(store.Load("Audio/A")->loop);
}

}  // namespace
}  // namespace varn
