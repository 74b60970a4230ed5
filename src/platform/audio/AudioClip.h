// A sound ready to play: PCM at 44100 Hz, mono or stereo, as float or 16-bit samples, interleaved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varn {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    enum class Format { Float32, Int16 };

    std::string name;  // the resource path it was loaded by, or a test's name
    int channels = 1;  // 1 or 2
    Format format = Format::Float32;
    std::vector<float> floats;  // with Float32
    std::vector<int16_t> ints;  // with Int16
    bool loop = false;          // authored as a loop: its end runs on into its start

    static AudioClip FromFloats(std::string name, int channels, std::vector<float> samples);
    static AudioClip FromInt16(std::string name, int channels, std::vector<int16_t> samples);

    int64_t Frames() const;
    double Length() const { return static_cast<double>(Frames()) / kSampleRate; }
    // One sample as -1..1, whatever the format.
    float Sample(int64_t frame, int channel) const;
    // The largest absolute sample value, -1..1 scale.
    float Peak() const;
    // The frame at `seconds`, kept inside the clip.
    int64_t FrameAt(double seconds) const;
    // Interleaved stereo 16-bit samples from `frame` on (mono is doubled), for output devices.
    std::vector<int16_t> ToStereoInt16(int64_t fromFrame = 0) const;
};

}  // namespace varn
