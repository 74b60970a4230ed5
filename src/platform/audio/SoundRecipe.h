// A sound effect as data: layered oscillators with envelopes, sweeps, filters, vowels and repetition,
// read from a *.sfx.json file and turned into PCM by Synth.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace varn {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class NoiseColor { White, Pink, Brown };
enum class FilterType { LowPass, HighPass, BandPass, LowPass1, HighPass1 };  // "1": one-pole

// Attack, decay and release in seconds; sustain is a level 0..1 held until the gate closes.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
};

// The pitch glides from the layer's frequency to `to` (Hz) over `time` seconds, then holds.
struct PitchSweep {
    float to = 0.0f;  // 0: no sweep
    float time = 0.0f;
    bool exponential = true;
};

// A slow periodic wobble: of pitch (depth a fraction of the frequency) or of level (depth 0..1).
struct Modulation {
    float rate = 0.0f;  // Hz; 0: off
    float depth = 0.0f;
};

// A pitch bend point: `semitones` away from the layer's frequency at `time` seconds; between points it
// glides.
struct BendPoint {
    float time = 0.0f;
    float semitones = 0.0f;
};

// A small room: `size` 0..1 sets the decay, `damping` 0..1 darkens it, `mix` is the wet level.
struct ReverbSettings {
    float size = 0.0f;  // 0: off
    float damping = 0.5f;
    float mix = 0.0f;
    float width = 1.0f;  // 0: mono wet signal, 1: fully spread
};

// One filter of a chain; the cutoff glides to `to` over the sound's length, in equal musical steps.
struct FilterStage {
    FilterType type = FilterType::LowPass;
    float cutoff = 1000.0f;  // Hz; the centre for a band pass
    float to = 0.0f;         // 0: fixed cutoff
    float q = 0.707f;
};

// Soft clipping; drive 0 is off, mix blends the clipped signal with the clean one.
struct Distortion {
    float drive = 0.0f;
    float mix = 1.0f;
};

// Formants of a vowel reached at `time` seconds into the layer; between points they glide.
struct VowelPoint {
    float time = 0.0f;
    std::array<float, 4> frequency{};  // Hz
    std::array<float, 4> bandwidth{};  // Hz
    std::array<float, 4> gain{};       // linear
};

struct SoundLayer {
    Waveform wave = Waveform::Sine;
    NoiseColor color = NoiseColor::White;
    float frequency = 440.0f;  // Hz; for noise, the rate of new random values (0: every sample)
    PitchSweep sweep;
    std::vector<BendPoint> bend;  // empty: none
    Modulation vibrato;
    Modulation tremolo;
    float pulseWidth = 0.5f;  // square only, 0.05..0.95
    int voices = 1;           // detuned copies, for width
    float detune = 0.0f;      // cents between the outermost copies
    float start = 0.0f;       // seconds after the start of the sound (or of a repetition)
    float length = 0.1f;      // gate time in seconds; the release follows
    Envelope envelope;
    std::vector<FilterStage> filters;
    std::vector<VowelPoint> vowels;  // empty: no formant bank
    float formantShift = 1.0f;       // scales every formant (a higher voice above 1)
    Distortion distortion;
    float gain = 1.0f;  // linear
    float pan = 0.0f;   // -1 left .. 1 right

    float End() const { return start + length + envelope.release; }
};

// The layers are played `count` times, `interval` seconds apart, each time with a little seeded variation.
struct Repeat {
    int count = 1;
    float interval = 0.0f;
    float pitchJitter = 0.0f;   // fraction, drawn each time from -j..j
    float gainJitterDb = 0.0f;  // dB, drawn from -j..0
    float timeJitter = 0.0f;    // seconds, drawn from 0..j
};

struct SoundRecipe {
    std::string file;  // where it was read from, for messages
    uint32_t seed = 1;
    std::vector<SoundLayer> layers;
    Repeat repeat;
    bool loop = false;      // the end runs on into the start: tails wrap around
    float duration = 0.0f;  // 0: as long as the layers ring
    std::vector<FilterStage> filters;
    Distortion distortion;
    ReverbSettings reverb;
    bool hasPeak = false;
    float peakDb = -6.0f;  // with hasPeak, the loudest sample is scaled to this level
    float gainDb = 0.0f;   // applied last

    // Seconds of PCM this recipe renders to, when every layer's gate lasts `hold` seconds (< 0: its own
    // length).
    float Length(float hold = -1.0f) const;
    // Seconds from the start until the last repetition's last layer has rung out (before the room).
    float Ringing(float hold = -1.0f) const;
    // Seconds of synthesis the layers take: each layer's voices and filters over its gate and
    // release, for every repetition. What a file may ask for is bounded by it, so that no sound
    // takes minutes to load.
    float Work(float hold = -1.0f) const;

    static constexpr float kMaxWork = 600.0f;

    static SoundRecipe Parse(const nlohmann::json& json, const std::string& file);
    static SoundRecipe FromFile(const std::string& path);
};

}  // namespace varn
