/*
 * Mixes a song down to a looping clip. For each instrument, Render walks the play order, renders a
 * note when its pitch, length and variant are first needed, and adds it to the instrument's own
 * bus. The bus then gets its echo, gain and balance and is added to the mix and, by its reverb
 * amount, to a shared send buffer. The room, the drive and the scaling to the peak level follow in
 * that order. Notes, echo and room all wrap at the loop's end, so the buffer keeps its length
 * throughout.
 */
#include "platform/audio/SongRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/audio/Reverb.h"
#include "platform/audio/Synth.h"

namespace varn {

namespace {

constexpr int kRate = AudioClip::kSampleRate;
constexpr int kVariants = 3;  // noisy hits drawn afresh in turn, so a drum loop does not sound stamped

bool HasNoise(const SoundRecipe& recipe) {
    return std::any_of(recipe.layers.begin(), recipe.layers.end(),
                       [](const SoundLayer& layer) { return layer.wave == Waveform::Noise; });
}

// Adds `note` (interleaved stereo) into the loop at `startFrame`, wrapping past the end.
void AddWrapped(const std::vector<float>& note, int64_t startFrame, float left, float right,
                std::vector<float>& loop) {
    // Needs a loop of at least one frame and a start that is not negative. A note longer than the
    // loop goes round again and adds onto itself.
    const size_t frames = loop.size() / 2;
    size_t at = static_cast<size_t>(startFrame) % frames;
    for (size_t i = 0; i + 1 < note.size(); i += 2) {
        loop[2 * at] += note[i] * left;
        loop[2 * at + 1] += note[i + 1] * right;
        if (++at == frames) at = 0;
    }
}

// A feedback delay run twice around the loop, so the repeats at the end carry into the start.
void ApplyEcho(const Echo& echo, float stepSeconds, std::vector<float>& loop) {
    if (echo.steps <= 0 || loop.empty()) return;
    // Three steps at 120 beats per minute and 4 steps per beat are 0.375 s. The minimum of one
    // frame keeps the line from being empty.
    const size_t delay =
        std::max<size_t>(1, static_cast<size_t>(std::lround(echo.steps * stepSeconds * kRate)));
    std::vector<float> lineLeft(delay, 0.0f), lineRight(delay, 0.0f);
    // Coefficient of a one-pole low-pass at the echo's cutoff. The filter sits in the feedback
    // path, so repeats get darker one after another.
    const float damp = 1.0f - std::exp(-2.0f * 3.14159265f * echo.lowpass / kRate);
    float lowLeft = 0, lowRight = 0;
    size_t index = 0;
    const std::vector<float> dry = loop;
    const size_t frames = loop.size() / 2;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t f = 0; f < frames; ++f) {
            const float inLeft = dry[2 * f], inRight = dry[2 * f + 1];
            const float outLeft = lineLeft[index], outRight = lineRight[index];
            lowLeft += damp * (outLeft - lowLeft);
            lowRight += damp * (outRight - lowRight);
            if (echo.pingPong) {
                // Both inputs enter the left line as mono, and each line feeds the other: the
                // first repeat comes out left after one delay, the second right after two.
                lineLeft[index] = (inLeft + inRight) * 0.5f + lowRight * echo.feedback;
                lineRight[index] = lowLeft * echo.feedback;
            } else {
                lineLeft[index] = inLeft + lowLeft * echo.feedback;
                lineRight[index] = inRight + lowRight * echo.feedback;
            }
            if (++index == delay) index = 0;
            // The first pass just fills the lines. They and `index` carry over, so the second pass
            // starts with the repeats from the loop's end.
            if (pass == 1) {
                loop[2 * f] = inLeft + outLeft * echo.mix;
                loop[2 * f + 1] = inRight + outRight * echo.mix;
            }
        }
    }
}

}  // namespace

namespace {
// Worked out in double, as it is multiplied by step numbers that run through the whole song.
double StepSeconds(const Song& song) {
    return 60.0 / song.tempo / song.stepsPerBeat;
}
// Rounds from the start of the song, not step by step, so rounding errors do not add up over a
// long song.
int64_t FrameOfStep(double stepSeconds, int64_t step) {
    return static_cast<int64_t>(std::llround(step * stepSeconds * kRate));
}
}  // namespace

int64_t SongRenderer::Frames(const Song& song) {
    return FrameOfStep(StepSeconds(song), song.TotalSteps());
}

AudioClip SongRenderer::Render(const Song& song, const std::string& name) {
    const double stepSeconds = StepSeconds(song);
    const auto frameOfStep = [&](int64_t step) { return FrameOfStep(stepSeconds, step); };
    const size_t frames = static_cast<size_t>(Frames(song));
    std::vector<float> mix(frames * 2, 0.0f), sends(frames * 2, 0.0f);

    for (size_t i = 0; i < song.instruments.size(); ++i) {
        const SongInstrument& instrument = song.instruments[i];
        // A held instrument keeps variant 0 even with noise; one without noise has no need of
        // fresh draws.
        const bool varied = !instrument.hold && HasNoise(instrument.recipe);
        std::map<std::tuple<int, int, int>, std::vector<float>> rendered;  // (note, length, variant)
        std::vector<float> bus(frames * 2, 0.0f);
        int played = 0;
        int patternStart = 0;
        for (int patternIndex : song.order) {
            const SongPattern& pattern = song.patterns[patternIndex];
            for (const SongTrack& track : pattern.tracks) {
                if (track.instrument != static_cast<int>(i)) continue;
                for (const SongNote& note : track.notes) {
                    // Without hold the length does not shape the sound, so notes of different
                    // lengths share one rendering under length 0.
                    const int length = instrument.hold ? note.length : 0;
                    // The count runs on across patterns, giving variants 0, 1, 2, 0 and so on in
                    // the order the notes are visited.
                    const int variant = varied ? played++ % kVariants : 0;
                    auto key = std::make_tuple(note.note, length, variant);
                    auto found = rendered.find(key);
                    if (found == rendered.end()) {
                        const float ratio =
                            std::exp2(static_cast<float>(note.note - instrument.baseNote) / 12.0f);
                        // Two steps of 0.125 s with gate 0.9 hold for 0.225 s. A negative hold is
                        // what SoundRecipe's length methods take as "use each layer's own length".
                        const float hold = instrument.hold
                                               ? static_cast<float>(length * stepSeconds * instrument.gate)
                                               : -1.0f;
                        found = rendered
                                    .emplace(key, Synth::RenderNote(instrument.recipe, ratio, hold,
                                                                    static_cast<uint32_t>(variant)))
                                    .first;
                    }
                    // Velocity 0.75 gives a gain of about 0.65 and 0.45 about 0.30. It is applied
                    // while mixing, so it need not be part of the key.
                    const float gain = std::pow(note.velocity, 1.5f);
                    AddWrapped(found->second, frameOfStep(patternStart + note.step), gain, gain, bus);
                }
            }
            // Advances even when this instrument has no track in the pattern, keeping the
            // instruments aligned.
            patternStart += pattern.steps;
        }
        ApplyEcho(instrument.echo, static_cast<float>(stepSeconds), bus);
        // Balance keeps a stereo instrument's own image while moving it.
        const float left = instrument.gain * std::min(1.0f, 1.0f - instrument.pan);
        // Pan 0.5 halves the left side and leaves the right at full gain; at pan 0 both keep it.
        const float right = instrument.gain * std::min(1.0f, 1.0f + instrument.pan);
        for (size_t f = 0; f < frames; ++f) {
            const float l = bus[2 * f] * left, r = bus[2 * f + 1] * right;
            mix[2 * f] += l;
            mix[2 * f + 1] += r;
            sends[2 * f] += l * instrument.reverb;
            sends[2 * f + 1] += r * instrument.reverb;
        }
    }
    if (song.reverb.size > 0) {
        // The dry signal is already in the mix, so the room is asked for its own sound alone.
        Reverb(song.reverb, kRate).Process(sends, true, false);
        for (size_t i = 0; i < mix.size(); ++i) mix[i] += sends[i];
    }
    float peak = 0;
    for (float x : mix) peak = std::max(peak, std::fabs(x));
    if (peak > 0 && song.drive > 0) {
        // Saturate against the song's own peak, so the drive means the same whatever the levels.
        const float norm = std::tanh(song.drive);
        // x / peak lies within -1..1, so dividing by tanh(drive) maps the loudest sample back to
        // the peak, and the scaling below still holds.
        for (float& x : mix) x = std::tanh(song.drive * x / peak) / norm * peak;
    }
    // A silent song is left as it is, since scaling would divide by zero.
    if (peak > 0) {
        const float scale = std::pow(10.0f, song.peakDb / 20.0f) / peak;
        for (float& x : mix) x *= scale;
    }
    AudioClip clip = AudioClip::FromFloats(name, 2, std::move(mix));
    clip.loop = true;
    return clip;
}

}  // namespace varn
