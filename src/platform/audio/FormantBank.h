// Parallel band passes tuned to the formants of a vowel, gliding between vowels: turns a buzz into a voice.
#pragma once

#include <vector>

#include "platform/audio/AudioFilter.h"
#include "platform/audio/SoundRecipe.h"

namespace varn {

class FormantBank {
public:
    FormantBank(const std::vector<VowelPoint>& points, float shift, int sampleRate);

    // Filters one sample `time` seconds into the layer.
    float Process(float x, float time);

private:
    void Retune(float time);

    std::vector<VowelPoint> points;
    float shift;
    int sampleRate;
    std::vector<AudioFilter> filters;
    VowelPoint current;
    int sinceRetune = 0;
};

}  // namespace varn
