// A sound ready to play: PCM at 44100 Hz, mono or stereo, as float or 16-bit samples, interleaved.
// A deferred clip knows its length at once but makes its samples the first time they are asked for
// (headless runs time sounds without ever hearing them).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varn {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    enum class Format { Float32, Int16 };

    std::string name;  // the resource path it was loaded by, or a test's name
    // The samples as made; a deferred clip leaves these empty and is read through the methods.
    int channels = 1;  // 1 or 2
    Format format = Format::Float32;
    std::vector<float> floats;  // with Float32
    std::vector<int16_t> ints;  // with Int16
    bool loop = false;          // authored as a loop: its end runs on into its start

    static AudioClip FromFloats(std::string name, int channels, std::vector<float> samples);
    static AudioClip FromInt16(std::string name, int channels, std::vector<int16_t> samples);
    // A clip of `frames` frames whose samples `render` makes once, when first needed (from any
    // thread). A render of another length is an error naming the clip.
    static AudioClip Deferred(std::string name, int64_t frames, bool loop, std::function<AudioClip()> render);

    bool IsDeferred() const { return pending != nullptr; }
    // Its samples are made: Rendered() returns at once.
    bool IsReady() const;
    // The clip with its samples made: itself, or a deferred clip's rendering.
    const AudioClip& Rendered() const;
    int Channels() const { return Rendered().channels; }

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

private:
    struct Pending;
    std::shared_ptr<Pending> pending;  // shared by copies, so a clip is rendered once
};

}  // namespace varn
