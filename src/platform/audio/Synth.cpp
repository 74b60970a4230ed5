/*
 * Renders a recipe into an interleaved stereo float buffer, then shapes and levels it. Render and
 * RenderNote both size the buffer first, have RenderInto mix in the repetitions' layers through
 * RenderLayer, and hand the mix to Finish for filters, distortion and reverb. Render also brings
 * the result to the count from Frames, folding a loop's tail back before Finish, and can scale to
 * a peak; RenderNote applies gainDb alone. Seeds derive from the recipe's, so the order of random
 * draws is part of the sound.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioFilter.h"
#include "platform/audio/FormantBank.h"
#include "platform/audio/Oscillator.h"
#include "platform/audio/Reverb.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace varn {

namespace {

constexpr int kRate = AudioClip::kSampleRate;
constexpr int kControlEvery = 32;   // samples between updates of a moving filter
constexpr float kEndFade = 0.005f;  // seconds of fade where a sound is cut short
constexpr float kCurve = 5.0f;      // steepness of the decay and release curves

// Falls from 1 to 0 over x = 0..1 along an exponential, ending exactly at 0.
float FallCurve(float x) {
    // Subtracting this remainder, about 0.0067, and rescaling is what makes x = 1 give 0, so a
    // release ends without a step; at x = 0.5 the result is about 0.076.
    static const float floor = std::exp(-kCurve);
    return (std::exp(-kCurve * x) - floor) / (1.0f - floor);
}

float GateLevel(const Envelope& e, float t) {
    if (t < e.attack) return t / e.attack;
    const float afterAttack = t - e.attack;
    if (afterAttack < e.decay) return e.sustain + (1.0f - e.sustain) * FallCurve(afterAttack / e.decay);
    return e.sustain;
}

// The release falls from the level reached when the gate closes, not from sustain, so a short gate
// causes no jump: with a 0.02 s attack and a 0.01 s gate it starts at 0.5.
float EnvelopeAt(const Envelope& e, float t, float gate) {
    if (t < gate) return GateLevel(e, t);
    if (e.release <= 0) return 0.0f;
    const float x = (t - gate) / e.release;
    return x >= 1.0f ? 0.0f : GateLevel(e, gate) * FallCurve(x);
}

// Holds the first value before the first point and the last value after the last; the search needs
// points in rising time order. From 0 semitones at 0 s to 12 at 0.2 s, t = 0.05 gives 3.
float BendAt(const std::vector<BendPoint>& bend, float t) {
    if (bend.empty()) return 0.0f;
    if (t <= bend.front().time) return bend.front().semitones;
    for (size_t i = 1; i < bend.size(); ++i) {
        if (t < bend[i].time) {
            const float span = bend[i].time - bend[i - 1].time;
            const float x = span > 0 ? (t - bend[i - 1].time) / span : 1.0f;
            return bend[i - 1].semitones + (bend[i].semitones - bend[i - 1].semitones) * x;
        }
    }
    return bend.back().semitones;
}

float SweepRatio(const PitchSweep& sweep, float from, float t) {
    if (sweep.to <= 0 || from <= 0) return 1.0f;
    // The argument order matters when time is 0: the first sample divides 0 by 0, and std::min
    // returns its first argument, 1, when the second is NaN, so the target holds from the start.
    const float x = std::min(1.0f, t / sweep.time);
    if (sweep.exponential) return std::pow(sweep.to / from, x);
    return (from + (sweep.to - from) * x) / from;
}

// Soft clipping, with its level at full scale worked out once rather than for every sample.
class Shaper {
public:
    // Dividing by tanh(1 + drive) maps an input of 1 back to 1; with drive 1 and full mix, 0.5
    // becomes about 0.79.
    explicit Shaper(const Distortion& d_) : d(d_), norm(d_.drive > 0 ? std::tanh(1.0f + d_.drive) : 1.0f) {}
    float operator()(float x) const {
        if (d.drive <= 0) return x;
        const float clipped = std::tanh(x * (1.0f + d.drive)) / norm;
        return x + (clipped - x) * d.mix;
    }

private:
    Distortion d;
    float norm;
};

// Cutoff `x` of the way (0..1) from a stage's start to its end, in equal musical steps.
float CutoffAt(const FilterStage& stage, float x) {
    if (stage.to <= 0) return stage.cutoff;
    return stage.cutoff * std::pow(stage.to / stage.cutoff, std::clamp(x, 0.0f, 1.0f));
}

// Runs a filter chain over one channel of an interleaved stereo buffer; a loop runs it twice so
// the filters' state at the end carries into the start.
void FilterChannel(const std::vector<FilterStage>& stages, std::vector<float>& stereo, int channel,
                   bool wrap) {
    const size_t frames = stereo.size() / 2;
    if (frames == 0) return;
    std::vector<AudioFilter> filters;
    for (const FilterStage& stage : stages) filters.emplace_back(stage.type, stage.q, kRate);
    const int passes = wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // Only the last pass writes back. The first of two just charges the filters and must leave
        // the buffer alone, or the second would filter samples already filtered.
        const bool keep = pass == passes - 1;
        for (size_t f = 0; f < frames; ++f) {
            if (f % kControlEvery == 0) {
                const float x = static_cast<float>(f) / static_cast<float>(frames);
                for (size_t i = 0; i < stages.size(); ++i) filters[i].SetCutoff(CutoffAt(stages[i], x));
            }
            float y = stereo[2 * f + channel];
            for (AudioFilter& filter : filters) y = filter.Process(y);
            if (keep) stereo[2 * f + channel] = y;
        }
    }
}

// Adds the part of `source` that lies past `frames` onto the start again, as a running loop would.
void WrapTail(std::vector<float>& stereo, size_t frames) {
    // The modulus is even, so left stays left, and a tail longer than the loop folds over as often
    // as needed: with 100 frames, index 250 lands on 50.
    for (size_t i = frames * 2; i < stereo.size(); ++i) stereo[i % (frames * 2)] += stereo[i];
    stereo.resize(frames * 2);
}

void RenderInto(const SoundRecipe& recipe, float pitchRatio, float hold, uint32_t seedOffset,
                std::vector<float>& stereo) {
    Random jitter(recipe.seed * 7919u + seedOffset);
    for (int r = 0; r < recipe.repeat.count; ++r) {
        // Pitch, gain and time are drawn in this order for each repetition; reordering or skipping
        // a draw changes the later ones.
        const float pitch =
            pitchRatio * (1.0f + jitter.Range(-recipe.repeat.pitchJitter, recipe.repeat.pitchJitter));
        const float gain = std::pow(10.0f, -jitter.Range(0.0f, recipe.repeat.gainJitterDb) / 20.0f);
        const float at =
            static_cast<float>(r) * recipe.repeat.interval + jitter.Range(0.0f, recipe.repeat.timeJitter);
        for (size_t l = 0; l < recipe.layers.size(); ++l) {
            const SoundLayer& layer = recipe.layers[l];
            const int64_t startFrame = static_cast<int64_t>(std::lround((at + layer.start) * kRate));
            // Repetition and layer both enter the seed, so noise and voice phases vary between
            // repetitions; unsigned overflow simply wraps.
            const uint32_t seed = recipe.seed + seedOffset * 104729u + static_cast<uint32_t>(r) * 1000u +
                                  static_cast<uint32_t>(l) * 17u;
            Synth::RenderLayer(layer, pitch, hold, gain, seed, startFrame, stereo);
        }
    }
}

void Finish(const SoundRecipe& recipe, std::vector<float>& stereo, bool wrap) {
    if (!recipe.filters.empty()) {
        FilterChannel(recipe.filters, stereo, 0, wrap);
        FilterChannel(recipe.filters, stereo, 1, wrap);
    }
    if (recipe.distortion.drive > 0) {
        const Shaper distort(recipe.distortion);
        for (float& x : stereo) x = distort(x);
    }
    Reverb(recipe.reverb, kRate).Process(stereo, wrap);
}

}  // namespace

void Synth::RenderLayer(const SoundLayer& layer, float pitchRatio, float hold, float gain, uint32_t seed,
                        int64_t startFrame, std::vector<float>& stereo) {
    const float gate = hold >= 0 ? hold : layer.length;
    const int64_t frames = static_cast<int64_t>(std::ceil((gate + layer.envelope.release) * kRate));
    const int64_t available = static_cast<int64_t>(stereo.size() / 2) - startFrame;
    // A layer starting past the end makes this negative and returns at once; one that runs over is
    // cut at the last frame.
    const int64_t count = std::min(frames, available);
    if (count <= 0) return;

    Random phases(seed);
    std::vector<Oscillator> voices;
    std::vector<float> detunes;
    for (int v = 0; v < layer.voices; ++v) {
        // Voices spread evenly across the detune: three at 20 cents sit at -10, 0 and +10. The
        // test keeps a single voice from dividing by 0.
        const float spread =
            layer.voices > 1 ? static_cast<float>(v) / static_cast<float>(layer.voices - 1) - 0.5f : 0;
        detunes.push_back(std::exp2(layer.detune * spread / 1200.0f));
        const float phase =
            layer.wave == Waveform::Sine && layer.voices == 1 ? 0.0f : phases.Value() * 0.999f;
        voices.emplace_back(layer.wave, layer.color, layer.pulseWidth, seed * 31u + static_cast<uint32_t>(v),
                            phase, kRate);
    }
    std::vector<AudioFilter> filters;
    for (const FilterStage& stage : layer.filters) filters.emplace_back(stage.type, stage.q, kRate);
    std::vector<FormantBank> formants;
    if (!layer.vowels.empty()) formants.emplace_back(layer.vowels, layer.formantShift, kRate);

    const float base = layer.frequency * pitchRatio;
    // Excludes pitchRatio, so a sweep is transposed as a whole: 440 to 220 Hz at ratio 2 runs from
    // 880 to 440.
    const float sweepFrom = layer.frequency;
    // Voices with unrelated phases add in power, so dividing by the root keeps loudness roughly
    // level: four voices are scaled by 0.5.
    const float voiceGain = 1.0f / std::sqrt(static_cast<float>(layer.voices));
    // Pan -1..1 maps to 0..pi/2. With the root-two factor, hard right gives 0 and 1.414, the same
    // total power as 1 and 1 at the centre.
    const float angle = (layer.pan + 1.0f) * kPi / 4.0f;
    // Equal power across the field; the centre is exact so a centred sound stays mono.
    const float left = (layer.pan == 0 ? 1.0f : std::cos(angle) * std::sqrt(2.0f)) * layer.gain * gain;
    const float right = (layer.pan == 0 ? 1.0f : std::sin(angle) * std::sqrt(2.0f)) * layer.gain * gain;
    const float span = gate + layer.envelope.release;
    const Shaper distort(layer.distortion);

    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float frequency = base * SweepRatio(layer.sweep, sweepFrom, t);
        if (!layer.bend.empty()) frequency *= std::exp2(BendAt(layer.bend, t) / 12.0f);
        if (layer.vibrato.rate > 0)
            frequency *= 1.0f + layer.vibrato.depth * std::sin(2.0f * kPi * layer.vibrato.rate * t);
        float x = 0;
        for (size_t v = 0; v < voices.size(); ++v) x += voices[v].Next(frequency * detunes[v]);
        x *= voiceGain;
        if (!formants.empty()) x = formants.front().Process(x, t);
        if (i % kControlEvery == 0) {
            for (size_t f = 0; f < filters.size(); ++f)
                filters[f].SetCutoff(CutoffAt(layer.filters[f], t / span));
        }
        for (AudioFilter& filter : filters) x = filter.Process(x);
        x = distort(x);
        // The envelope comes after clipping, so the amount of distortion does not change as the
        // layer fades.
        float level = EnvelopeAt(layer.envelope, t, gate);
        if (layer.tremolo.rate > 0) {
            // Tremolo only lowers the level: depth 0.4 swings it between 0.6 and 1.
            level *=
                1.0f - layer.tremolo.depth * (0.5f + 0.5f * std::sin(2.0f * kPi * layer.tremolo.rate * t));
        }
        x *= level;
        const size_t at = static_cast<size_t>(startFrame + i) * 2;
        stereo[at] += x * left;
        stereo[at + 1] += x * right;
    }
}

std::vector<float> Synth::RenderNote(const SoundRecipe& recipe, float pitchRatio, float hold,
                                     uint32_t seedOffset) {
    const float length = recipe.Length(hold) + Reverb::TailSeconds(recipe.reverb);
    std::vector<float> stereo(static_cast<size_t>(std::ceil(length * kRate)) * 2, 0.0f);
    RenderInto(recipe, pitchRatio, hold, seedOffset, stereo);
    Finish(recipe, stereo, false);
    const float gain = std::pow(10.0f, recipe.gainDb / 20.0f);
    for (float& x : stereo) x *= gain;
    return stereo;
}

// Render takes its output length from here, so the two stay in step; a loop or a set duration
// leaves out the room's tail.
int64_t Synth::Frames(const SoundRecipe& recipe) {
    const bool cut = recipe.loop || recipe.duration > 0;  // an exact length, not the natural ring
    const float natural = recipe.Length();
    return std::lround((cut ? natural : natural + Reverb::TailSeconds(recipe.reverb)) * kRate);
}

AudioClip Synth::Render(const SoundRecipe& recipe, const std::string& name) {
    const float natural = recipe.Length();
    const float ringing = recipe.Ringing();  // how far past its length the last sound still rings
    const float tail = Reverb::TailSeconds(recipe.reverb);

    const size_t frames = static_cast<size_t>(Frames(recipe));
    // Covers sound ringing past the natural length, so a loop has its whole tail to fold; without
    // a loop, the resize below drops the excess.
    const float rendered = std::max(natural, ringing) + tail;
    std::vector<float> stereo(std::max(frames, static_cast<size_t>(std::ceil(rendered * kRate))) * 2, 0.0f);
    RenderInto(recipe, 1.0f, -1.0f, 0, stereo);
    if (recipe.loop) {
        // The room and filters run on the wrapped loop, so they ring across the join as well.
        WrapTail(stereo, frames);
        Finish(recipe, stereo, true);
    } else {
        Finish(recipe, stereo, false);
        stereo.resize(frames * 2);
        if (recipe.duration > 0) {
            // Cut short: a quick fade keeps the cut from clicking.
            const size_t fade = std::min(frames, static_cast<size_t>(kEndFade * kRate));
            // Works backwards from the last frame, which becomes 0; with no frames the loop does
            // not run, so nothing divides by 0.
            for (size_t i = 0; i < fade; ++i) {
                const float g = static_cast<float>(i) / static_cast<float>(fade);
                stereo[(frames - 1 - i) * 2] *= g;
                stereo[(frames - 1 - i) * 2 + 1] *= g;
            }
        }
    }
    float scale = std::pow(10.0f, recipe.gainDb / 20.0f);
    if (recipe.hasPeak) {
        // Measured after trimming and fading, so only kept samples count. A silent sound skips the
        // division. gainDb still applies on top: peakDb -6 with gainDb 2 ends at -4 dB.
        float peak = 0;
        for (float x : stereo) peak = std::max(peak, std::fabs(x));
        if (peak > 0) scale *= std::pow(10.0f, recipe.peakDb / 20.0f) / peak;
    }
    bool mono = true;
    // Exact equality works because centred layers add identical values to both sides; one
    // differing frame makes the clip stereo.
    for (size_t f = 0; f < stereo.size() / 2 && mono; ++f) mono = stereo[2 * f] == stereo[2 * f + 1];
    std::vector<float> samples;
    samples.reserve(mono ? frames : frames * 2);
    for (size_t f = 0; f < stereo.size() / 2; ++f) {
        samples.push_back(stereo[2 * f] * scale);
        if (!mono) samples.push_back(stereo[2 * f + 1] * scale);
    }
    AudioClip clip = AudioClip::FromFloats(name, mono ? 1 : 2, std::move(samples));
    clip.loop = recipe.loop;
    return clip;
}

}  // namespace varn
