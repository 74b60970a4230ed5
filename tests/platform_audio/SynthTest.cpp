// Synthesis: pitch, timing, repetition, loops and songs come out where the recipe puts them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Song.h"
#include "platform/audio/SongRenderer.h"
#include "platform/audio/Synth.h"

namespace varn {
namespace {

constexpr int kRate = AudioClip::kSampleRate;

SoundRecipe Recipe(const char* json) {
    return SoundRecipe::Parse(nlohmann::json::parse(json), "test.sfx.json");
}

// Counts changes of sign on the first channel, about two for each cycle, which gives the pitch
// without a spectrum. A sample of exactly 0 counts as positive, and the frame at the end of the
// range is left out.
int Crossings(const AudioClip& clip, int64_t from, int64_t to) {
    int count = 0;
    for (int64_t f = from + 1; f < to; ++f) count += (clip.Sample(f - 1, 0) < 0) != (clip.Sample(f, 0) < 0);
    return count;
}

// The average loudness of the first channel between two times in seconds. An empty window gives 0,
// since the divisor is kept at 1 or more.
double WindowRms(const AudioClip& clip, double from, double to) {
    double sum = 0;
    const int64_t a = clip.FrameAt(from), b = clip.FrameAt(to);
    for (int64_t f = a; f < b; ++f) sum += clip.Sample(f, 0) * clip.Sample(f, 0);
    return std::sqrt(sum / static_cast<double>(std::max<int64_t>(1, b - a)));
}

// The first frame louder than the threshold on the first channel, or -1 for a silent clip. The
// threshold passes over tiny residues that are not yet the sound.
int64_t FirstSound(const AudioClip& clip, float threshold = 1e-3f) {
    for (int64_t f = 0; f < clip.Frames(); ++f) {
        if (std::fabs(clip.Sample(f, 0)) > threshold) return f;
    }
    return -1;
}

TEST(Synth, ASineLayerSoundsAtItsPitchForItsLength) {
    const AudioClip clip = Synth::Render(
        Recipe(
            R"({"layers": [{"wave": "sine", "frequency": 440, "length": 0.5, "envelope": {"release": 0.1}}]})"),
        "t");
    EXPECT_EQ(clip.channels, 1);  // centred: mono
    // The length of 0.5 s plus the release of 0.1 s: the release comes after the length, not out
    // of it.
    EXPECT_EQ(clip.Frames(), static_cast<int64_t>(0.6 * kRate));
    EXPECT_NEAR(Crossings(clip, 0, kRate / 2), 440, 2);  // two crossings a cycle over half a second
    EXPECT_NEAR(clip.Peak(), 1.0f, 0.01f);
}

TEST(Synth, ASweepAndABendMoveThePitch) {
    const AudioClip swept = Synth::Render(
        Recipe(
            R"({"layers": [{"wave": "sine", "frequency": 200, "sweep": {"to": 800, "time": 0.5}, "length": 1.0}]})"),
        "t");
    // The last quarter of a second at 800 Hz is 200 cycles and so 400 crossings.
    EXPECT_NEAR(Crossings(swept, kRate * 3 / 4, kRate), 400, 4);  // held at 800 Hz after the sweep
    const AudioClip bent = Synth::Render(
        Recipe(
            R"({"layers": [{"wave": "sine", "frequency": 200, "bend": [[0, 12], [1, 12]], "length": 1.0}]})"),
        "t");
    // A bend of 12 semitones doubles 200 Hz to 400 Hz: 200 cycles in half a second, 400 crossings.
    EXPECT_NEAR(Crossings(bent, 0, kRate / 2), 400, 4);  // an octave up
}

TEST(Synth, LayersStartWhenTheySayAndRepeatsFollowTheInterval) {
    const AudioClip clip = Synth::Render(
        Recipe(R"({"layers": [{"wave": "square", "frequency": 300, "start": 0.25, "length": 0.05,
                    "envelope": {"attack": 0.0001, "release": 0.001}}],
                   "repeat": {"count": 3, "interval": 0.5}})"),
        "t");
    EXPECT_NEAR(FirstSound(clip), kRate / 4, 2);
    // The third play begins two intervals after the first, at 0.25 + 1.0 s, and lasts 0.05 s plus
    // a release of 0.001 s.
    EXPECT_NEAR(clip.Length(), 0.25 + 1.0 + 0.051, 1e-3);
    const int64_t third = static_cast<int64_t>(1.25 * kRate);
    // 100 frames are about 2 ms, well past the attack of 0.1 ms, and a square wave is near full
    // level wherever it is sampled.
    EXPECT_GT(std::fabs(clip.Sample(third + 100, 0)), 0.5f);
    EXPECT_LT(std::fabs(clip.Sample(third - 100, 0)), 1e-3f);
}

TEST(Synth, TheSameRecipeRendersTheSameSamples) {
    const char* json = R"({"seed": 7, "layers": [{"wave": "noise", "length": 0.2}], "repeat": {"count": 2,
                           "interval": 0.1, "pitchJitter": 0.1, "gainJitterDb": 3},
                           "reverb": {"size": 0.5, "mix": 0.3}})";
    // The clips get different names to show that the name does not enter into the noise or the
    // jitter.
    EXPECT_EQ(Synth::Render(Recipe(json), "a").floats, Synth::Render(Recipe(json), "b").floats);
    nlohmann::json other = nlohmann::json::parse(json);
    other["seed"] = 8;
    // Changing nothing but the seed must change the samples, or the equality above would prove
    // little.
    EXPECT_NE(Synth::Render(Recipe(json), "a").floats,
              Synth::Render(SoundRecipe::Parse(other, "other.sfx.json"), "b").floats);
}

TEST(Synth, PeakDbLevelsTheLoudestSample) {
    const AudioClip clip = Synth::Render(
        Recipe(
            R"({"layers": [{"wave": "saw", "frequency": 100, "gainDb": 12, "length": 0.1}], "peakDb": -12})"),
        "t");
    // -12 dB is 10^(-12/20), about 0.25. The layer's own gain of +12 dB must not show in the final
    // peak.
    EXPECT_NEAR(clip.Peak(), std::pow(10.0f, -12.0f / 20.0f), 1e-4);
}

TEST(Synth, ALoopKeepsItsLengthAndItsTailRingsIntoItsStart) {
    const AudioClip clip =
        Synth::Render(Recipe(R"({"layers": [{"wave": "sine", "frequency": 500, "start": 0.9, "length": 0.05,
                    "envelope": {"release": 0.2}}], "duration": 1.0, "loop": true})"),
                      "t");
    // The note sounds from 0.9 to 0.95 s and its release runs on to 1.15 s. The clip stays at 1 s,
    // and the last 0.15 s are added at its start.
    EXPECT_EQ(clip.Frames(), kRate);
    EXPECT_TRUE(clip.loop);
    EXPECT_GT(WindowRms(clip, 0.0, 0.1), 0.05);  // the tail of the note at 0.9 s
    // Between the wrapped tail, over by 0.15 s, and the note's start at 0.9 s nothing may sound.
    EXPECT_LT(WindowRms(clip, 0.3, 0.8), 1e-4);
}

TEST(Synth, PannedLayersMakeAStereoClip) {
    const AudioClip clip = Synth::Render(
        Recipe(R"({"layers": [{"wave": "sine", "frequency": 300, "pan": -1, "length": 0.1}]})"), "t");
    ASSERT_EQ(clip.channels, 2);
    float right = 0;
    for (int64_t f = 0; f < clip.Frames(); ++f) right = std::max(right, std::fabs(clip.Sample(f, 1)));
    // Channel 1 is the right side, silent when the pan is fully left.
    EXPECT_LT(right, 1e-6f);
}

Song ParseSong(const std::string& json) {
    return Song::Parse(nlohmann::json::parse(json), "test.song.json");
}

// 261.63 Hz is middle C, the same pitch as the C4 in the song below. The very short attack lets
// the start of a note be found to within a few frames.
const char* kBeep = R"({"layers": [{"wave": "square", "frequency": 261.63, "length": 0.1,
                         "envelope": {"attack": 0.0001, "release": 0.001}}]})";

TEST(Song, NotesSoundAtTheirStepsAndTheSongLoopsAtItsLength) {
    const Song song =
        ParseSong(std::string(R"({"tempo": 120, "instruments": {"beep": {"recipe": )") + kBeep +
                  R"(}}, "patterns": {"a": {"beep": ". . . . C4 - . ."}, "b": {"beep": ". . . ."}},
                                     "order": ["a", "b"]})");
    EXPECT_EQ(song.TotalSteps(), 12);
    // At 120 beats a minute a beat lasts 0.5 s and a step a quarter of that, 0.125 s; patterns of
    // 8 and 4 steps give 1.5 s.
    EXPECT_FLOAT_EQ(song.Length(), 12 * 0.125f);
    const AudioClip clip = SongRenderer::Render(song, "t");
    EXPECT_EQ(clip.channels, 2);
    EXPECT_TRUE(clip.loop);
    EXPECT_EQ(clip.Frames(), static_cast<int64_t>(1.5 * kRate));
    EXPECT_NEAR(FirstSound(clip), kRate / 2, 2);  // step 4 of eighth-beat steps at 120 beats a minute
    // Held for two steps (0.25 s) at 90 percent gate, then silent.
    EXPECT_GT(std::fabs(clip.Sample(static_cast<int64_t>(0.7 * kRate), 0)), 0.1f);
    // The note starts at 0.5 s and is held for 0.25 x 0.9 = 0.225 s, to 0.725 s. The recipe's own
    // length of 0.1 s does not end it, or the sample at 0.7 s would be silent too.
    EXPECT_LT(std::fabs(clip.Sample(static_cast<int64_t>(0.8 * kRate), 0)), 1e-3f);
}

TEST(Song, ANoteNearTheEndRingsOnIntoTheStart) {
    // With hold off, the beep keeps the recipe's length of 0.2 s instead of being fitted to its
    // step.
    const Song song =
        ParseSong(R"({"instruments": {"beep": {"hold": false, "recipe": {"layers": [{"wave": "square",
                                    "length": 0.2, "envelope": {"release": 0.001}}]}}},
                                    "patterns": {"a": {"beep": ". . . x"}}, "order": ["a"]})");
    const AudioClip clip = SongRenderer::Render(song, "t");  // 4 steps of 0.125 s; the beep lasts 0.2 s
    // The beep starts at step 3, 0.375 s, and ends near 0.576 s. The song is 0.5 s long, so about
    // 0.076 s of it lands at the start.
    EXPECT_GT(WindowRms(clip, 0.0, 0.07), 0.05);
    EXPECT_LT(WindowRms(clip, 0.1, 0.37), 1e-4);
}

TEST(Song, NoteNamesReadAsMidiNumbers) {
    // The number is 12 x (octave + 1) plus the semitone above C: F#3 is 48 + 6 = 54. Since 0 is a
    // real note, C-1, a bad name gives -1. G9 is the highest at 127; A9 would be 129 and is
    // refused, as are a missing octave, an unknown letter and trailing text.
    const std::pair<const char*, int> cases[] = {{"C4", 60},  {"A4", 69},  {"F#3", 54}, {"Eb2", 39},
                                                 {"B-1", 11}, {"C-1", 0},  {"H2", -1},  {"C", -1},
                                                 {"C#", -1},  {"G9", 127}, {"A9", -1},  {"D4x", -1}};
    for (const auto& [name, midi] : cases) EXPECT_EQ(Song::NoteNumber(name), midi) << name;
}

}  // namespace
}  // namespace varn
