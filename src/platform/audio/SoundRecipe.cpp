/*
 * Reads a sound recipe from JSON and works out how long it sounds and how much synthesis it takes.
 * Parse builds the recipe from small readers, one for each kind of nested object, which refuse
 * unknown keys and keep values in range. Decibel gains of layers and vowels become linear factors
 * on the way in, while the recipe's own gain and peak stay in decibels. Once the fields are read,
 * Parse uses Length, Ringing and Work to refuse a recipe whose parts are fine one by one but too
 * long or too costly together.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/audio/AudioFieldReader.h"

namespace varn {

namespace {

// Limits single time fields and also, at the end of Parse, the whole sound with its repeats.
constexpr float kMaxSeconds = 120.0f;
constexpr float kMaxHz = 20000.0f;

// The three arrays run in parallel: index i describes one formant's centre in Hz, its width in Hz
// and its level relative to the first formant.
struct VowelFormants {
    std::array<float, 4> frequency;
    std::array<float, 4> bandwidth;
    std::array<float, 4> gainDb;
};

// A shouting adult voice: first formants a little raised, as a voice strained over gunfire is.
const std::map<std::string, VowelFormants>& Vowels() {
    // Built on the first call and shared afterwards, so references to its entries stay valid. The
    // map is sorted by key, which gives VowelNames its alphabetical order.
    static const std::map<std::string, VowelFormants> vowels = {
        {"a", {{800, 1150, 2800, 3500}, {80, 90, 120, 130}, {0, -4, -20, -30}}},
        {"e", {{500, 1750, 2600, 3300}, {60, 100, 120, 150}, {0, -8, -14, -28}}},
        {"i", {{330, 2200, 3000, 3500}, {50, 100, 120, 150}, {0, -12, -16, -28}}},
        {"o", {{520, 880, 2600, 3300}, {70, 80, 100, 120}, {0, -6, -26, -36}}},
        {"u", {{350, 700, 2700, 3300}, {50, 60, 170, 180}, {0, -14, -30, -40}}},
        {"ae", {{700, 1650, 2500, 3400}, {80, 100, 120, 150}, {0, -6, -16, -26}}},
        {"uh", {{640, 1200, 2450, 3300}, {80, 90, 120, 150}, {0, -6, -18, -28}}},
        {"er", {{500, 1350, 1700, 3300}, {70, 80, 100, 150}, {0, -10, -12, -30}}},
        {"m", {{250, 1200, 2500, 3300}, {60, 200, 300, 300}, {0, -24, -30, -40}}},
        {"n", {{260, 1700, 2600, 3300}, {60, 150, 250, 300}, {0, -18, -26, -36}}},
        {"l", {{380, 1250, 2700, 3300}, {60, 100, 150, 200}, {0, -10, -22, -32}}},
        {"r", {{460, 1200, 1650, 3200}, {70, 90, 100, 200}, {0, -8, -10, -30}}},
        {"w", {{320, 650, 2300, 3300}, {60, 80, 150, 200}, {0, -8, -30, -40}}},
    };
    return vowels;
}

// Joins the keys with commas for ReadVowel's error message, so a vowel added to the table shows up
// there by itself.
std::string VowelNames() {
    std::string names;
    for (const auto& [name, formants] : Vowels()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

template <typename T>
T ReadChoice(const AudioFieldReader& reader, const char* key, T fallback,
             const std::vector<std::pair<const char*, T>>& choices) {
    // The fallback covers an absent key alone; a word that is present but unknown is an error.
    if (!reader.Has(key)) return fallback;
    const std::string text = reader.String(key, "");
    std::string allowed;
    for (const auto& [name, value] : choices) {
        if (text == name) return value;
        allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    }
    // Control must not come back from Fail, as there is no value left to return. The list of
    // allowed words is complete here, because the loop has passed every choice.
    reader.Fail(key, "\"" + text + "\" is not one of " + allowed);
}

// 0 dB gives 1, -20 dB gives 0.1 and 20 dB gives 10.
float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

// Fields left out keep the defaults of Envelope. Times are in seconds; sustain is a level from 0
// to 1.
Envelope ReadEnvelope(const AudioFieldReader& reader) {
    reader.RejectUnknown({"attack", "decay", "sustain", "release"});
    Envelope envelope;
    envelope.attack = reader.Number("attack", envelope.attack, 0, kMaxSeconds);
    envelope.decay = reader.Number("decay", envelope.decay, 0, kMaxSeconds);
    envelope.sustain = reader.Number("sustain", envelope.sustain, 0, 1);
    envelope.release = reader.Number("release", envelope.release, 0, kMaxSeconds);
    return envelope;
}

// ReadLayer passes the layer's length as the fallback time, so a sweep without "time" spans the
// layer.
PitchSweep ReadSweep(const AudioFieldReader& reader, float fallbackTime) {
    reader.RejectUnknown({"to", "time", "curve"});
    PitchSweep sweep;
    // The fallback 0 is outside the allowed range and stands in just until the next line reports
    // the missing target.
    sweep.to = reader.Number("to", 0, 1, kMaxHz);
    if (!reader.Has("to")) reader.Fail("to", "missing");
    // The lower limit keeps a written time above zero.
    sweep.time = reader.Number("time", fallbackTime, 0.0001f, kMaxSeconds);
    sweep.exponential = ReadChoice<bool>(reader, "curve", true, {{"exponential", true}, {"linear", false}});
    return sweep;
}

// `maxDepth` is the caller's limit; vibrato and tremolo both pass 1. An empty object leaves rate
// and depth at 0.
Modulation ReadModulation(const AudioFieldReader& reader, float maxDepth) {
    reader.RejectUnknown({"rate", "depth"});
    Modulation modulation;
    modulation.rate = reader.Number("rate", 0, 0, 1000);
    modulation.depth = reader.Number("depth", 0, 0, maxDepth);
    return modulation;
}

FilterStage ReadFilter(const AudioFieldReader& reader) {
    reader.RejectUnknown({"type", "cutoff", "to", "q"});
    FilterStage filter;
    // Type and cutoff have to be written out. ReadChoice and Number would otherwise quietly use
    // their fallbacks, a low-pass at 1000 Hz.
    if (!reader.Has("type")) reader.Fail("type", "missing");
    filter.type = ReadChoice<FilterType>(reader, "type", FilterType::LowPass,
                                         {{"lowpass", FilterType::LowPass},
                                          {"highpass", FilterType::HighPass},
                                          {"bandpass", FilterType::BandPass},
                                          {"lowpass1", FilterType::LowPass1},
                                          {"highpass1", FilterType::HighPass1}});
    if (!reader.Has("cutoff")) reader.Fail("cutoff", "missing");
    filter.cutoff = reader.Number("cutoff", 1000, 10, kMaxHz);
    // An absent "to" leaves 0, which a written value cannot be, since those start at 10 Hz.
    filter.to = reader.Number("to", 0, 10, kMaxHz);
    filter.q = reader.Number("q", filter.q, 0.1f, 40);
    return filter;
}

// Serves both a layer's own filters and those of the whole recipe, and keeps the order in which
// they are written.
std::vector<FilterStage> ReadFilters(const AudioFieldReader& reader) {
    std::vector<FilterStage> filters;
    for (const AudioFieldReader& item : reader.Objects("filters")) filters.push_back(ReadFilter(item));
    return filters;
}

Distortion ReadDistortion(const AudioFieldReader& reader) {
    reader.RejectUnknown({"drive", "mix"});
    Distortion distortion;
    distortion.drive = reader.Number("drive", 0, 0, 100);
    // Mix defaults to 1, so giving just a drive applies the distortion in full.
    distortion.mix = reader.Number("mix", 1, 0, 1);
    return distortion;
}

ReverbSettings ReadReverb(const AudioFieldReader& reader) {
    reader.RejectUnknown({"size", "damping", "mix", "width"});
    ReverbSettings reverb;
    // An empty "reverb" object already asks for a room, of size 0.5 at a mix of 0.25.
    // Reverb::Process does nothing when either of them is 0.
    reverb.size = reader.Number("size", 0.5f, 0, 1);
    reverb.damping = reader.Number("damping", reverb.damping, 0, 1);
    reverb.mix = reader.Number("mix", 0.25f, 0, 1);
    reverb.width = reader.Number("width", reverb.width, 0, 1);
    return reverb;
}

// Reads pairs such as [[0, 0], [0.5, -12]], an octave down by half a second. The pairs are plain
// arrays, so the checks are made here by hand, and the position goes into the key to name the
// faulty point.
std::vector<BendPoint> ReadBend(const AudioFieldReader& reader) {
    std::vector<BendPoint> points;
    if (!reader.Has("bend")) return points;
    const nlohmann::json& array = reader.Value("bend");
    if (!array.is_array()) reader.Fail("bend", "expected an array of [time, semitones] pairs");
    for (size_t i = 0; i < array.size(); ++i) {
        const std::string key = "bend[" + std::to_string(i) + "]";
        const nlohmann::json& pair = array[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number()) {
            reader.Fail(key, "expected [time, semitones]");
        }
        BendPoint point{pair[0].get<float>(), pair[1].get<float>()};
        // The finite test is needed on its own, as a NaN would pass both range comparisons.
        if (!std::isfinite(point.time) || point.time < 0 || point.time > kMaxSeconds) {
            reader.Fail(key, "time must be from 0 to 120 seconds");
        }
        // 48 semitones are four octaves, a factor of 16 in pitch either way.
        if (!std::isfinite(point.semitones) || std::fabs(point.semitones) > 48) {
            reader.Fail(key, "semitones must be from -48 to 48");
        }
        // Times must not go back, though two points may share one. The points can therefore be
        // walked in order without sorting.
        if (!points.empty() && point.time < points.back().time)
            reader.Fail(key, "must not be before the previous point");
        points.push_back(point);
    }
    return points;
}

// Copies one table entry into a point in time. Gains are halved in decibels before they become
// linear: the third formant of "a", -20 dB in the table, is used at -10 dB, a factor of about
// 0.32.
VowelPoint ReadVowel(const AudioFieldReader& reader) {
    reader.RejectUnknown({"vowel", "time"});
    if (!reader.Has("vowel")) reader.Fail("vowel", "missing");
    const std::string name = reader.String("vowel", "");
    const auto found = Vowels().find(name);
    // Compares against the end of the same static map, so the iterator stays good for the copies
    // below.
    if (found == Vowels().end()) reader.Fail("vowel", "\"" + name + "\" is not one of " + VowelNames());
    VowelPoint point;
    point.time = reader.Number("time", 0, 0, kMaxSeconds);
    point.frequency = found->second.frequency;
    point.bandwidth = found->second.bandwidth;
    // A shout carries its upper formants more than calm speech does: half the table's fall-off.
    for (size_t i = 0; i < point.gain.size(); ++i) point.gain[i] = DbToGain(found->second.gainDb[i] * 0.5f);
    return point;
}

// Fields are independent of one another except where noted: the wave decides the frequency's
// default and lower limit, and the length is the sweep's default time. Those two must be read
// before the fields that use them.
SoundLayer ReadLayer(const AudioFieldReader& reader) {
    reader.RejectUnknown({"comment", "wave",         "color",      "frequency",  "sweep",
                          "bend",    "vibrato",      "tremolo",    "pulseWidth", "voices",
                          "detune",  "start",        "length",     "envelope",   "filters",
                          "vowels",  "formantShift", "distortion", "gainDb",     "pan"});
    SoundLayer layer;
    layer.wave = ReadChoice<Waveform>(reader, "wave", Waveform::Sine,
                                      {{"sine", Waveform::Sine},
                                       {"square", Waveform::Square},
                                       {"saw", Waveform::Saw},
                                       {"triangle", Waveform::Triangle},
                                       {"noise", Waveform::Noise}});
    layer.color = ReadChoice<NoiseColor>(
        reader, "color", NoiseColor::White,
        {{"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}});
    // For noise the frequency is the rate of new values, and 0 means a new one every sample. Waves
    // start from 440 Hz.
    const float defaultFrequency = layer.wave == Waveform::Noise ? 0.0f : 440.0f;
    layer.frequency = reader.Number("frequency", defaultFrequency, 0, kMaxHz);
    // The range above lets 0 through for noise, so waves need this extra test.
    if (layer.wave != Waveform::Noise && layer.frequency <= 0) reader.Fail("frequency", "must be above 0");
    layer.start = reader.Number("start", 0, 0, kMaxSeconds);
    layer.length = reader.Number("length", layer.length, 0, kMaxSeconds);
    if (reader.Has("envelope")) layer.envelope = ReadEnvelope(reader.Object("envelope"));
    // Must come after the length is read, since that is the sweep's fallback time.
    if (reader.Has("sweep")) layer.sweep = ReadSweep(reader.Object("sweep"), layer.length);
    layer.bend = ReadBend(reader);
    if (reader.Has("vibrato")) layer.vibrato = ReadModulation(reader.Object("vibrato"), 1);
    if (reader.Has("tremolo")) layer.tremolo = ReadModulation(reader.Object("tremolo"), 1);
    layer.pulseWidth = reader.Number("pulseWidth", layer.pulseWidth, 0.05f, 0.95f);
    // Each voice counts as a stage in Work, so more voices use up the recipe's synthesis limit
    // sooner.
    layer.voices = reader.Integer("voices", 1, 1, 8);
    layer.detune = reader.Number("detune", 0, 0, 100);
    layer.filters = ReadFilters(reader);
    for (const AudioFieldReader& item : reader.Objects("vowels")) layer.vowels.push_back(ReadVowel(item));
    // Starts at the second vowel and compares with the one before; equal times are accepted.
    for (size_t i = 1; i < layer.vowels.size(); ++i) {
        if (layer.vowels[i].time < layer.vowels[i - 1].time) {
            reader.Fail("vowels[" + std::to_string(i) + "].time", "must not be before the previous vowel");
        }
    }
    layer.formantShift = reader.Number("formantShift", 1, 0.5f, 2);
    if (reader.Has("distortion")) layer.distortion = ReadDistortion(reader.Object("distortion"));
    layer.gain = DbToGain(reader.Number("gainDb", 0, -96, 24));
    layer.pan = reader.Number("pan", 0, -1, 1);
    return layer;
}

// Without "count" the sound plays once. An interval of 0 is accepted here, but a loop that has no
// duration needs one above 0, which Parse checks.
Repeat ReadRepeat(const AudioFieldReader& reader) {
    reader.RejectUnknown({"count", "interval", "pitchJitter", "gainJitterDb", "timeJitter"});
    Repeat repeat;
    repeat.count = reader.Integer("count", 1, 1, 1000);
    repeat.interval = reader.Number("interval", 0, 0, kMaxSeconds);
    repeat.pitchJitter = reader.Number("pitchJitter", 0, 0, 0.5f);
    repeat.gainJitterDb = reader.Number("gainJitterDb", 0, 0, 24);
    repeat.timeJitter = reader.Number("timeJitter", 0, 0, 1);
    return repeat;
}

}  // namespace

float SoundRecipe::Length(float hold) const {
    // A loop lasts a whole number of intervals, so 4 repeats at 0.5 s make 2 s. Releases that ring
    // past the end are not counted.
    if (loop && repeat.interval > 0 && duration <= 0) return repeat.count * repeat.interval;
    // A written duration wins over what the layers would need, whether that is shorter or longer.
    if (duration > 0) return duration;
    float end = 0;
    for (const SoundLayer& layer : layers) {
        // A hold of 0 or more replaces the length of every layer; a negative one leaves each layer
        // its own.
        const float gate = hold >= 0 ? hold : layer.length;
        end = std::max(end, layer.start + gate + layer.envelope.release);
    }
    // The last repeat starts (count - 1) intervals in. With 3 repeats at 0.2 s, jitter 0.05 s and
    // a layer that ends after 0.6 s, the result is 0.4 + 0.05 + 0.6 = 1.05 s.
    return (repeat.count - 1) * repeat.interval + repeat.timeJitter + end;
}

// The same sum as the end of Length, but without regard to loop or duration. It tells how long the
// layers really sound when a short duration would hide it.
float SoundRecipe::Ringing(float hold) const {
    float end = 0;
    for (const SoundLayer& layer : layers) {
        end = std::max(end, layer.start + (hold >= 0 ? hold : layer.length) + layer.envelope.release);
    }
    return static_cast<float>(repeat.count - 1) * repeat.interval + repeat.timeJitter + end;
}

// Measures cost in stage-seconds: a voice and a filter count as one stage each, vowels as four,
// one per formant. Four voices, two filters and vowels over 0.5 s cost 10 * 0.5 = 5, and 100
// repeats make that 500. Filters on the whole recipe are not counted.
float SoundRecipe::Work(float hold) const {
    float work = 0;
    for (const SoundLayer& layer : layers) {
        const size_t stages =
            static_cast<size_t>(layer.voices) + layer.filters.size() + (layer.vowels.empty() ? 0 : 4);
        work += static_cast<float>(stages) * ((hold >= 0 ? hold : layer.length) + layer.envelope.release);
    }
    return work * static_cast<float>(repeat.count);
}

SoundRecipe SoundRecipe::Parse(const nlohmann::json& json, const std::string& file) {
    const AudioFieldReader reader(json, file);
    reader.RejectUnknown({"comment", "seed", "layers", "repeat", "loop", "duration", "filters", "distortion",
                          "reverb", "peakDb", "gainDb"});
    SoundRecipe recipe;
    recipe.file = file;
    // Without a "seed" the recipe gets 1, so it is the same from one load to the next.
    recipe.seed = static_cast<uint32_t>(reader.Integer("seed", 1, 0, 1 << 30));
    for (const AudioFieldReader& item : reader.Objects("layers")) recipe.layers.push_back(ReadLayer(item));
    if (recipe.layers.empty()) reader.Fail("layers", "needs at least one layer");
    if (reader.Has("repeat")) recipe.repeat = ReadRepeat(reader.Object("repeat"));
    recipe.loop = reader.Bool("loop", false);
    recipe.duration = reader.Number("duration", 0, 0, kMaxSeconds);
    // Needs duration and repeat to be read first. Without either of them Length would fall back to
    // the layers' end, which is no loop point.
    if (recipe.loop && recipe.duration <= 0 && recipe.repeat.interval <= 0) {
        reader.Fail("loop", "a loop needs a duration or a repeat interval");
    }
    recipe.filters = ReadFilters(reader);
    if (reader.Has("distortion")) recipe.distortion = ReadDistortion(reader.Object("distortion"));
    if (reader.Has("reverb")) recipe.reverb = ReadReverb(reader.Object("reverb"));
    // Recorded apart from the value, because peakDb holds its default when the key is absent and
    // could not tell the two cases apart.
    recipe.hasPeak = reader.Has("peakDb");
    recipe.peakDb = reader.Number("peakDb", recipe.peakDb, -60, 0);
    recipe.gainDb = reader.Number("gainDb", 0, -96, 24);
    // Each field within its range can still add up to hours of sound, or of synthesis.
    const float rings = std::max(recipe.Length(), recipe.Ringing());
    // The larger of the two lengths counts: a duration of 1 s does not let through layers that
    // ring for 300, nor do short layers excuse a long loop.
    if (rings > kMaxSeconds) {
        reader.Fail("", "the sound would ring for " + std::to_string(std::lround(rings)) +
                            " seconds with its layers and repeats; a sound lasts at most 120");
    }
    // A sound within 120 s can still be too costly: 8 voices over 100 s come to 800 stage-seconds,
    // above the limit of 600.
    if (recipe.Work() > kMaxWork) {
        reader.Fail("", "the layers' voices and filters would take " +
                            std::to_string(std::lround(recipe.Work())) +
                            " seconds of synthesis over the repeats; at most 600");
    }
    return recipe;
}

// The path doubles as the recipe's file name, kept in `file` and handed to the reader for its
// messages.
SoundRecipe SoundRecipe::FromFile(const std::string& path) {
    return Parse(AudioFieldReader::LoadFile(path), path);
}

}  // namespace varn
