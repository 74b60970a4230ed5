/*
 * Holds PCM samples, either given at once or rendered on first use. A deferred clip carries a
 * shared Pending with its promised length and a render function; the methods that read samples go
 * through Rendered(), which runs that function once and then serves the stored result. Length
 * questions are answered from the promise and do not cause a render. Copies share the same
 * Pending, so one rendering serves them all.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "platform/core/Log.h"

namespace varn {

struct AudioClip::Pending {
    int64_t frames = 0;
    std::function<AudioClip()> render;
    std::once_flag once;
    std::atomic<bool> done{false};
    AudioClip clip;
};

namespace {
int16_t ToInt16(float x) {
    // Scaled by 32767 so that 1.0 still fits in 16 bits: 1.0 gives 32767, -1.0 gives -32767, and
    // 0.5 gives 16383.5, which rounds to 16384.
    const float scaled = std::round(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
    return static_cast<int16_t>(scaled);
}
}  // namespace

AudioClip AudioClip::FromFloats(std::string name, int channels, std::vector<float> samples) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.channels = channels;
    clip.format = Format::Float32;
    clip.floats = std::move(samples);
    return clip;
}

AudioClip AudioClip::FromInt16(std::string name, int channels, std::vector<int16_t> samples) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.channels = channels;
    clip.format = Format::Int16;
    clip.ints = std::move(samples);
    return clip;
}

AudioClip AudioClip::Deferred(std::string name, int64_t frames, bool loop,
                              std::function<AudioClip()> render) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.loop = loop;
    clip.channels = 0;  // known once rendered
    clip.pending = std::make_shared<Pending>();
    clip.pending->frames = std::max<int64_t>(0, frames);
    clip.pending->render = std::move(render);
    return clip;
}

// For a deferred clip the reference points into the shared Pending, so it is valid only while this
// clip or a copy of it still holds that.
const AudioClip& AudioClip::Rendered() const {
    if (!pending) return *this;
    Pending& p = *pending;
    // Threads arriving together wait for the one that renders. If render throws, the exception
    // reaches the caller and the flag stays unset, so the next call tries again.
    std::call_once(p.once, [&] {
        AudioClip made = p.render();
        // A render function may itself return a deferred clip; its finished samples are copied out
        // so that p.clip is never pending.
        if (made.pending) made = AudioClip(made.Rendered());
        made.name = name;
        made.loop = loop;
        if (made.Frames() != p.frames) {
            // Its length was promised to everything timing it: keep that length.
            Log::Error("audio clip " + name + ": rendered " + std::to_string(made.Frames()) +
                       " frames where its length said " + std::to_string(p.frames));
            // Counts samples, not frames: 100 promised stereo frames need 200 samples, so a
            // rendering of 90 frames grows from 180 to 200 with silence, and a longer one is cut.
            const size_t count = static_cast<size_t>(p.frames * std::max(1, made.channels));
            made.floats.resize(made.format == Format::Float32 ? count : 0, 0.0f);
            made.ints.resize(made.format == Format::Int16 ? count : 0, 0);
        }
        p.clip = std::move(made);
        // Frees whatever the function captured, such as a whole song, as it will not run again.
        p.render = nullptr;
        // Set last, with release order, so a thread that sees done through IsReady also sees the
        // finished clip.
        p.done.store(true, std::memory_order_release);
    });
    return p.clip;
}

bool AudioClip::IsReady() const {
    return !pending || pending->done.load(std::memory_order_acquire);
}

int64_t AudioClip::Frames() const {
    if (pending) return pending->frames;
    const size_t count = format == Format::Float32 ? floats.size() : ints.size();
    return channels > 0 ? static_cast<int64_t>(count) / channels : 0;
}

float AudioClip::Sample(int64_t frame, int channel) const {
    if (pending) return Rendered().Sample(frame, channel);
    // The channel is clamped but the frame is not, so callers must keep it from 0 to Frames() - 1.
    // Frame 10, channel 1 is index 21 in stereo; in mono the channel falls back to 0, giving index
    // 10.
    const size_t i = static_cast<size_t>(frame * channels + std::clamp(channel, 0, channels - 1));
    return format == Format::Float32 ? floats[i] : static_cast<float>(ints[i]) / 32768.0f;
}

float AudioClip::Peak() const {
    if (pending) return Rendered().Peak();
    float peak = 0;
    for (float x : floats) peak = std::max(peak, std::fabs(x));
    for (int16_t x : ints) peak = std::max(peak, std::fabs(static_cast<float>(x) / 32768.0f));
    return peak;
}

int64_t AudioClip::FrameAt(double seconds) const {
    const int64_t frame = static_cast<int64_t>(std::floor(seconds * kSampleRate));
    // The upper limit is Frames() itself, one past the last sample, so a time at or beyond the end
    // gives a position with nothing left to play.
    return std::clamp<int64_t>(frame, 0, Frames());
}

std::vector<int16_t> AudioClip::ToStereoInt16(int64_t fromFrame) const {
    if (pending) return Rendered().ToStereoInt16(fromFrame);
    const int64_t frames = Frames();
    const int64_t start = std::clamp<int64_t>(fromFrame, 0, frames);
    std::vector<int16_t> out;
    out.reserve(static_cast<size_t>((frames - start) * 2));
    for (int64_t f = start; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            // 16-bit samples are copied as they are, since going through float would divide by
            // 32768 and multiply by 32767 and so alter them. For mono, the smaller of c and 0
            // picks the same sample for both sides.
            if (format == Format::Int16)
                out.push_back(ints[static_cast<size_t>(f * channels + std::min(c, channels - 1))]);
            else
                out.push_back(ToInt16(Sample(f, c)));
        }
    }
    return out;
}

}  // namespace varn
