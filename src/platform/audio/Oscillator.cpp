/*
 * Makes one sample per call to Next by stepping a phase that wraps at 1. Tones read the wave at
 * the phase before the step, so the first sample falls at the start phase. Noise uses the same
 * phase to glide between two random values, held and coming.
 */
#include "platform/audio/Oscillator.h"

#include <cmath>

#include "platform/core/Math.h"

namespace varn {

namespace {
// Smooths the jump of a saw or square over one sample, which keeps high notes from aliasing.
float PolyBlep(double t, double dt) {
    // t is the phase and dt its step. The correction is -1 at t = 0 and fades to 0 at t = dt;
    // before the wrap it rises from 0 towards 1. A saw thus meets at 0 on both sides of its jump.
    if (t < dt) {
        const double x = t / dt;
        return static_cast<float>(x + x - x * x - 1.0);
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return static_cast<float>(x * x + x + x + 1.0);
    }
    return 0.0f;
}
}  // namespace

Oscillator::Oscillator(Waveform wave_, NoiseColor color_, float pulseWidth_, uint32_t seed, float startPhase,
                       int sampleRate_)
    : wave(wave_),
      color(color_),
      pulseWidth(pulseWidth_),
      sampleRate(static_cast<float>(sampleRate_)),
      random(seed),
      phase(startPhase) {
    held = ColoredNoise();
    coming = ColoredNoise();
}

float Oscillator::Next(float frequency) {
    if (wave == Waveform::Noise) return NextNoise(frequency);
    // The cap keeps the phase from passing 1 more than once per call, so one subtraction is
    // enough.
    const double dt = std::min(0.5, static_cast<double>(frequency) / sampleRate);
    const double t = phase;
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    switch (wave) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2.0 * kPi * t));
        case Waveform::Saw:
            return static_cast<float>(2.0 * t - 1.0) - PolyBlep(t, dt);
        case Waveform::Square: {
            // Phase counted from the falling edge: with a width of 0.25, t = 0.25 gives 0.
            const double shifted = std::fmod(t + 1.0 - pulseWidth, 1.0);
            return (t < pulseWidth ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(shifted, dt);
        }
        case Waveform::Triangle:
            return static_cast<float>(1.0 - 4.0 * std::fabs(t - 0.5));
        default:
            return 0.0f;
    }
}

float Oscillator::NextNoise(float frequency) {
    if (frequency <= 0) return ColoredNoise();
    // frequency sets how often a value is drawn: 11025 at 44100 Hz steps by 0.25, so one every
    // four samples. Above the sample rate one call may draw several, hence the loop.
    phase += frequency / sampleRate;
    while (phase >= 1.0) {
        phase -= 1.0;
        held = coming;
        coming = ColoredNoise();
    }
    return held + (coming - held) * static_cast<float>(phase);
}

float Oscillator::ColoredNoise() {
    const float white = random.Range(-1.0f, 1.0f);
    switch (color) {
        case NoiseColor::Pink:
            pink0 = 0.99765f * pink0 + white * 0.0990460f;
            pink1 = 0.96300f * pink1 + white * 0.2965164f;
            pink2 = 0.57000f * pink2 + white * 1.0526913f;
            return (pink0 + pink1 + pink2 + white * 0.1848f) * 0.3f;
        case NoiseColor::Brown:
            // Dividing by 1.02 pulls the running sum back towards 0, so it cannot wander off
            // without limit.
            brown = (brown + 0.02f * white) / 1.02f;
            return brown * 3.5f;
        default:
            return white;
    }
}

}  // namespace varn
