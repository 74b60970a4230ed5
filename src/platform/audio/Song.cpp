/*
 * Reads a song's JSON into a Song, checking it as it goes and reporting a bad field through the
 * reader's Fail. Instruments are read first, then patterns, then the play order, because tracks
 * hold indices into the instruments and the order holds indices into the patterns. Pattern tracks
 * are strings of step tokens, which ReadTrack turns into notes with a start, length, pitch and
 * velocity. Names are resolved to indices here, so TotalSteps can index the patterns directly.
 */
#include "platform/audio/Song.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/audio/AudioFieldReader.h"

namespace varn {

namespace {

// A cell's velocity comes from its last character: none, "!" or "?" picks these three in turn.
constexpr float kDefaultVelocity = 0.75f;
constexpr float kAccentVelocity = 1.0f;
constexpr float kGhostVelocity = 0.45f;

// Accepts either a note name or a plain MIDI number from 0 to 127. The fallback is returned
// unchecked when the key is absent.
int ReadNoteField(const AudioFieldReader& reader, const char* key, int fallback) {
    if (!reader.Has(key)) return fallback;
    const nlohmann::json& value = reader.Value(key);
    if (value.is_string()) {
        const int note = Song::NoteNumber(value.get<std::string>());
        if (note < 0) reader.Fail(key, "\"" + value.get<std::string>() + "\" is not a note name such as C4");
        return note;
    }
    return reader.Integer(key, fallback, 0, 127);
}

Echo ReadEcho(const AudioFieldReader& reader) {
    reader.RejectUnknown({"steps", "feedback", "mix", "lowpass", "pingPong"});
    Echo echo;
    // The fallback 0 lies outside the allowed 1..64 and means off, so a missing "steps" is
    // reported by the check that follows. An echo object therefore has to name its delay.
    echo.steps = reader.Integer("steps", 0, 1, 64);
    if (!reader.Has("steps")) reader.Fail("steps", "missing");
    // Held to 0.9 so that the repeats die away; at 1 or more they would not.
    echo.feedback = reader.Number("feedback", echo.feedback, 0, 0.9f);
    echo.mix = reader.Number("mix", echo.mix, 0, 1);
    echo.lowpass = reader.Number("lowpass", echo.lowpass, 100, 20000);
    echo.pingPong = reader.Bool("pingPong", false);
    return echo;
}

// A string names a recipe file, an object is the recipe itself, and anything else is refused. Both
// forms end in the same loop check.
SoundRecipe ReadInstrumentRecipe(const AudioFieldReader& reader, const std::string& songFile) {
    const nlohmann::json& value = reader.Value("recipe");
    SoundRecipe recipe;
    if (value.is_string()) {
        // A file beside the song or in a folder below it, never elsewhere.
        const std::filesystem::path name(value.get<std::string>());
        // Looks at whole path components, so "a..b.json" passes while "../kick.json" and
        // "drums/../../kick.json" do not.
        const bool climbs =
            std::any_of(name.begin(), name.end(), [](const auto& part) { return part == ".."; });
        // The root test also catches "/kick.json", which would replace the song's folder when
        // joined to it with "/".
        if (name.empty() || name.has_root_path() || climbs) {
            reader.Fail("recipe", "\"" + name.string() + "\" is not a recipe file beside the song");
        }
        const std::filesystem::path folder = std::filesystem::path(songFile).parent_path();
        try {
            recipe = SoundRecipe::FromFile((folder / name).string());
        } catch (const std::runtime_error& e) {
            // The recipe's own message names its file and field; the song is what was loaded.
            reader.Fail("recipe", e.what());
        }
    } else if (value.is_object()) {
        // An inline recipe has no file of its own, so it gets a label made of the song file and
        // the field path for its messages.
        recipe = SoundRecipe::Parse(value, songFile + " (" + reader.FieldPath("recipe") + ")");
    } else {
        reader.Fail("recipe", "expected a recipe file name or an inline recipe object");
    }
    if (recipe.loop) reader.Fail("recipe", "an instrument's recipe must not loop");
    return recipe;
}

// The instrument's key in the JSON object becomes its name, which pattern tracks use to refer to
// it. Fields left out keep the defaults of SongInstrument; without "echo" its steps stay 0, so the
// echo is off.
SongInstrument ReadInstrument(const AudioFieldReader& reader, const std::string& name,
                              const std::string& file) {
    reader.RejectUnknown(
        {"comment", "recipe", "baseNote", "hold", "gate", "gainDb", "pan", "reverb", "echo"});
    SongInstrument instrument;
    instrument.name = name;
    instrument.recipe = ReadInstrumentRecipe(reader, file);
    instrument.baseNote = ReadNoteField(reader, "baseNote", instrument.baseNote);
    instrument.hold = reader.Bool("hold", true);
    instrument.gate = reader.Number("gate", instrument.gate, 0.05f, 1);
    // Decibels become a linear factor here: 0 dB is 1, -6 dB about 0.5, -20 dB is 0.1.
    instrument.gain = std::pow(10.0f, reader.Number("gainDb", 0, -96, 24) / 20.0f);
    instrument.pan = reader.Number("pan", 0, -1, 1);
    instrument.reverb = reader.Number("reverb", 0, 0, 1);
    if (reader.Has("echo")) instrument.echo = ReadEcho(reader.Object("echo"));
    return instrument;
}

// One cell of a track: the notes starting at this step, with one velocity.
bool ReadNotes(const std::string& token, int baseNote, std::vector<int>& notes, float& velocity) {
    // "C4+E4!" gives both notes velocity 1 and leaves "C4+E4" to split at the plus signs. The
    // token must not be empty, as its last character is read; ReadTrack's stream extraction
    // ensures that.
    std::string body = token;
    velocity = kDefaultVelocity;
    if (body.back() == '!') velocity = kAccentVelocity;
    if (body.back() == '?') velocity = kGhostVelocity;
    // A lone "!" becomes an empty body here, yields no notes and is refused by the final test.
    if (velocity != kDefaultVelocity) body.pop_back();
    std::stringstream parts(body);
    std::string part;
    while (std::getline(parts, part, '+')) {
        const int note = part == "x" ? baseNote : Song::NoteNumber(part);
        // Notes already collected stay in the vector on failure, so the caller must not use them
        // after a false result.
        if (note < 0) return false;
        notes.push_back(note);
    }
    return !notes.empty();
}

SongTrack ReadTrack(const AudioFieldReader& pattern, const std::string& key, const SongInstrument& instrument,
                    int instrumentIndex, int& steps) {
    // "C4 - . x" gives four steps: C4 at step 0 with length 2, a rest at step 2, and the base note
    // at step 3 with length 1. The step count goes back through `steps` for ReadPattern to
    // compare.
    const nlohmann::json& value = pattern.Value(key.c_str());
    if (!value.is_string()) pattern.Fail(key, "expected a string of steps");
    SongTrack track;
    track.instrument = instrumentIndex;
    std::stringstream cells(value.get<std::string>());
    std::string token;
    size_t sounding = 0;  // notes[sounding..] are the ones a "-" lengthens
    steps = 0;
    while (cells >> token) {
        // Bar lines are for the eye: the loop skips them before the step count goes up.
        if (token == "|") continue;
        if (token == "-") {
            // Nothing sounds at the start of a track or after a rest, so a "-" there is an error.
            if (sounding == track.notes.size()) {
                pattern.Fail(key, "step " + std::to_string(steps) + ": \"-\" holds no note");
            }
            for (size_t i = sounding; i < track.notes.size(); ++i) ++track.notes[i].length;
        } else if (token == ".") {
            sounding = track.notes.size();
        } else {
            std::vector<int> notes;
            float velocity = kDefaultVelocity;
            if (!ReadNotes(token, instrument.baseNote, notes, velocity)) {
                pattern.Fail(key, "step " + std::to_string(steps) + ": \"" + token +
                                      "\" is not a note (C4, F#3+A3, x, . or -)");
            }
            // Set before the new notes are added, so a following "-" lengthens the whole chord and
            // leaves earlier notes alone.
            sounding = track.notes.size();
            for (int note : notes) track.notes.push_back({steps, 1, note, velocity});
        }
        ++steps;
    }
    return track;
}

int FindInstrument(const std::vector<SongInstrument>& instruments, const std::string& name) {
    for (size_t i = 0; i < instruments.size(); ++i) {
        if (instruments[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Each key is an instrument's name and its value that instrument's steps, so the instruments must
// have been read already.
SongPattern ReadPattern(const AudioFieldReader& reader, const std::string& name,
                        const std::vector<SongInstrument>& instruments) {
    SongPattern pattern;
    pattern.name = name;
    for (const auto& item : reader.Json().items()) {
        const int index = FindInstrument(instruments, item.key());
        if (index < 0) reader.Fail(item.key(), "no instrument of that name");
        int steps = 0;
        pattern.tracks.push_back(ReadTrack(reader, item.key(), instruments[index], index, steps));
        // The first track sets the pattern's length and later ones must match it. With 16 steps in
        // the first, a track of 15 is refused.
        if (pattern.tracks.size() > 1 && steps != pattern.steps) {
            reader.Fail(item.key(), "has " + std::to_string(steps) + " steps, the pattern's other tracks " +
                                        std::to_string(pattern.steps));
        }
        pattern.steps = steps;
    }
    // Catches a pattern without tracks as well as one whose tracks hold nothing but bar lines or
    // blanks.
    if (pattern.steps <= 0) reader.Fail("", "a pattern needs at least one track with steps");
    return pattern;
}

int FindPattern(const std::vector<SongPattern>& patterns, const std::string& name) {
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (patterns[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// A pattern counts as often as it is played: order {0, 0, 1} with patterns of 16 and 8 steps gives
// 40.
int Song::TotalSteps() const {
    int steps = 0;
    for (int index : order) steps += patterns[index].steps;
    return steps;
}

int Song::NoteNumber(const std::string& name) {
    // Semitones above C, indexed by letter. Octaves start at C, which is why A and B stand at 9
    // and 11.
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int note = kSemitones[name[0] - 'A'];
    size_t next = 1;
    if (name[next] == '#')
        note += 1, ++next;
    else if (name[next] == 'b')
        note -= 1, ++next;
    const std::string octave = name.substr(next);
    // At most two characters, a digit or minus first, so "C-1" and "C10" get this far and
    // std::stoi cannot overflow.
    if (octave.empty() || octave.size() > 2 || (octave[0] != '-' && !std::isdigit(octave[0]))) return -1;
    for (size_t i = 1; i < octave.size(); ++i) {
        if (!std::isdigit(octave[i])) return -1;
    }
    // A lone minus passes the digit loop, which starts at the second character, and std::stoi
    // would throw on it.
    if (octave == "-") return -1;
    // C4 is 0 + 12 * 5 = 60 and Eb2 is 3 + 12 * 3 = 39. The range runs from C-1 (0) to G9 (127);
    // G#9 gives -1.
    const int midi = note + 12 * (std::stoi(octave) + 1);
    return midi >= 0 && midi <= 127 ? midi : -1;
}

Song Song::Parse(const nlohmann::json& json, const std::string& file) {
    const AudioFieldReader reader(json, file);
    reader.RejectUnknown({"comment", "tempo", "stepsPerBeat", "instruments", "patterns", "order", "reverb",
                          "drive", "peakDb"});
    Song song;
    song.file = file;
    song.tempo = reader.Number("tempo", song.tempo, 20, 400);
    song.stepsPerBeat = reader.Integer("stepsPerBeat", song.stepsPerBeat, 1, 16);
    song.peakDb = reader.Number("peakDb", song.peakDb, -60, 0);
    song.drive = reader.Number("drive", 0, 0, 10);
    if (reader.Has("reverb")) {
        const AudioFieldReader room = reader.Object("reverb");
        room.RejectUnknown({"size", "damping", "width"});
        // A "reverb" object without a size still gets a middling room of 0.5.
        song.reverb.size = room.Number("size", 0.5f, 0, 1);
        song.reverb.damping = room.Number("damping", song.reverb.damping, 0, 1);
        song.reverb.width = room.Number("width", song.reverb.width, 0, 1);
        song.reverb.mix = 1.0f;  // the sends set how much each instrument gets
    }
    const AudioFieldReader instruments = reader.Object("instruments");
    for (const auto& item : instruments.Json().items()) {
        song.instruments.push_back(ReadInstrument(instruments.Object(item.key().c_str()), item.key(), file));
    }
    if (song.instruments.empty()) reader.Fail("instruments", "needs at least one instrument");
    const AudioFieldReader patterns = reader.Object("patterns");
    for (const auto& item : patterns.Json().items()) {
        song.patterns.push_back(
            ReadPattern(patterns.Object(item.key().c_str()), item.key(), song.instruments));
    }
    const nlohmann::json& order = reader.Value("order");
    if (!order.is_array() || order.empty())
        reader.Fail("order", "expected a non-empty array of pattern names");
    // The position goes into the key, so a message points at the entry, such as order[2]. A name
    // may appear more than once and adds the same index again.
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string key = "order[" + std::to_string(i) + "]";
        if (!order[i].is_string()) reader.Fail(key, "expected a pattern name");
        const int index = FindPattern(song.patterns, order[i].get<std::string>());
        if (index < 0) reader.Fail(key, "no pattern named \"" + order[i].get<std::string>() + "\"");
        song.order.push_back(index);
    }
    return song;
}

// The path is also passed on as the song's file name, from which recipe file names are resolved.
Song Song::FromFile(const std::string& path) {
    return Parse(AudioFieldReader::LoadFile(path), path);
}

}  // namespace varn
