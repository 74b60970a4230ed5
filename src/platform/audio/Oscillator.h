// A single sound source of a layer: a band-limited wave or seeded noise, advanced one sample at a time.
#pragma once

#include <cstdint>

#include "platform/audio/SoundRecipe.h"
#include "platform/core/Random.h"

namespace varn {

class Oscillator {
public:
    Oscillator(Waveform wave, NoiseColor color, float pulseWidth, uint32_t seed, float startPhase,
               int sampleRate);

    // The next sample (-1..1 for waves) at `frequency` Hz; for noise the rate of new values (0: every
    // sample).
    float Next(float frequency);

private:
    float NextNoise(float frequency);
    float ColoredNoise();

    Waveform wave;
    NoiseColor color;
    float pulseWidth;
    float sampleRate;
    Random random;
    double phase;
    float held = 0, coming = 0;  // noise values either side of the current point
    float pink0 = 0, pink1 = 0, pink2 = 0, brown = 0;
};

}  // namespace varn
