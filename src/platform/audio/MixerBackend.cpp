/*
 * Plays clips on SDL_mixer channels, each voice holding a channel, a chunk record and a share of
 * the PCM. Play starts a ready clip at once and puts an unready one in waiting, and Advance starts
 * it later under the same voice number. A voice is therefore in waiting or in voices, never both,
 * and Stop, Pause, Resume and SetVolume look in each. A voice that has ended is in neither, so
 * calls on it do nothing.
 */
#include "platform/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
constexpr int kStartChannels = 24;
constexpr int kMaxChannels = 64;
constexpr int kChunkFrames = 1024;  // the device's buffer: about 23 ms of latency
}  // namespace

MixerBackend::MixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("audio: ") + SDL_GetError());
    // No format changes allowed: SDL converts for the device, so our 44100 Hz PCM plays at its pitch.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
        // Copied before the shutdown below, which may change the error text. The destructor does
        // not run when a constructor throws, so the subsystem is released here.
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("audio: " + reason);
    }
    channels = Mix_AllocateChannels(kStartChannels);
}

MixerBackend::~MixerBackend() {
    // Channels stop before their chunks are freed, and the chunks go before the device closes; the
    // PCM held in voices is destroyed after this body.
    Mix_HaltChannel(-1);
    for (auto& [voice, playing] : voices) Release(playing);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioBackend> MixerBackend::CreateOrNull() {
    try {
        return std::make_unique<MixerBackend>();
    } catch (const std::exception& e) {
        Log::Warning(std::string(e.what()) + "; the game goes on without sound");
        return std::make_unique<NullAudioBackend>();
    }
}

std::shared_ptr<const std::vector<int16_t>> MixerBackend::Pcm(const std::shared_ptr<const AudioClip>& clip) {
    for (auto it = converted.begin(); it != converted.end();) {
        it = it->second.first.expired() ? converted.erase(it) : std::next(it);
    }
    auto& entry = converted[clip.get()];
    // The key is only an address, which a later clip may reuse, so the stored weak pointer must
    // still lead to this clip.
    if (!entry.second || entry.first.lock() != clip) {
        entry = {clip, std::make_shared<const std::vector<int16_t>>(clip->ToStereoInt16())};
    }
    return entry.second;
}

int MixerBackend::FreeChannel() {
    for (int c = 0; c < channels; ++c) {
        if (!Mix_Playing(c)) return c;
    }
    if (channels >= kMaxChannels) return -1;
    // Grows from 24 to 48 and then to 64 channels; when all 64 are busy the caller gets -1.
    channels = Mix_AllocateChannels(std::min(kMaxChannels, channels * 2));
    return FreeChannel();
}

AudioBackend::Voice MixerBackend::Play(std::shared_ptr<const AudioClip> clip, double offset, bool loop,
                                       float volume) {
    if (!clip || clip->Frames() == 0) return 0;
    const Voice voice = next++;
    if (!clip->IsReady()) {
        waiting[voice] = {std::move(clip), offset, loop, volume};
        return voice;
    }
    return Start(voice, clip, offset, loop, volume) ? voice : 0;
}

bool MixerBackend::Start(Voice voice, const std::shared_ptr<const AudioClip>& clip, double offset, bool loop,
                         float volume) {
    FreeEnded();  // channels that ran out are free again
    auto whole = Pcm(clip);
    // Stereo has two samples per frame: frame 100 begins at element 200.
    const size_t from = static_cast<size_t>(clip->FrameAt(offset)) * 2;
    std::shared_ptr<const std::vector<int16_t>> pcm = whole;
    // Ten elements turned at 4 play 4 to 9, then 0 to 3, and repeat. At 0 the converted PCM is
    // shared without a copy, and a loop whose offset is at or past the end also plays from the
    // start.
    if (from > 0 && from < whole->size()) {
        // From the offset on; a loop carries on with the part before it, then loops whole again.
        auto rest = std::make_shared<std::vector<int16_t>>(whole->begin() + static_cast<std::ptrdiff_t>(from),
                                                           whole->end());
        if (loop)
            rest->insert(rest->end(), whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(from));
        pcm = rest;
    } else if (from >= whole->size() && !loop) {
        return false;  // nothing left to hear
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("audio: every mixer channel is busy; " + clip->name + " is not played");
        return false;
    }
    // The chunk points straight into the PCM without copying it, so the voice must hold pcm for as
    // long as the channel plays.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(pcm->data())),
                                         static_cast<Uint32>(pcm->size() * sizeof(int16_t)));
    if (!chunk) {
        Log::Warning("audio: " + clip->name + ": " + Mix_GetError());
        return false;
    }
    // A channel keeps the volume of its previous sound, so it is set before playing. A volume of
    // 0.5 becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("audio: " + clip->name + ": " + Mix_GetError());
        Mix_FreeChunk(chunk);
        return false;
    }
    voices[voice] = {channel, chunk, std::move(pcm), false};
    return true;
}

void MixerBackend::Release(Playing& playing) {
    if (playing.chunk) Mix_FreeChunk(playing.chunk);  // the PCM is ours; only the chunk record goes
    playing.chunk = nullptr;
}

void MixerBackend::Stop(Voice voice) {
    waiting.erase(voice);
    auto found = voices.find(voice);
    if (found == voices.end()) return;
    Mix_HaltChannel(found->second.channel);  // the mixer lets go of the PCM before this returns
    Release(found->second);
    voices.erase(found);
}

void MixerBackend::Pause(Voice voice) {
    if (auto found = waiting.find(voice); found != waiting.end()) found->second.paused = true;
    if (auto found = voices.find(voice); found != voices.end()) {
        Mix_Pause(found->second.channel);
        found->second.paused = true;
    }
}

void MixerBackend::Resume(Voice voice) {
    if (auto found = waiting.find(voice); found != waiting.end()) found->second.paused = false;
    if (auto found = voices.find(voice); found != voices.end()) {
        Mix_Resume(found->second.channel);
        found->second.paused = false;
    }
}

void MixerBackend::SetVolume(Voice voice, float volume) {
    if (auto found = waiting.find(voice); found != waiting.end()) found->second.volume = volume;
    if (auto found = voices.find(voice); found != voices.end()) {
        Mix_Volume(found->second.channel,
                   static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void MixerBackend::Advance(double seconds) {
    for (auto it = waiting.begin(); it != waiting.end();) {
        Waiting& w = it->second;
        w.waited += seconds;
        // The start point moves on unless paused: 0.3 s of waiting turns an offset of 1 s into 1.3
        // s. The waited time grows even while paused, so the limit below still applies.
        if (!w.paused) w.offset += seconds;
        if (!w.clip->IsReady() && w.waited < kLongestWait) {
            ++it;
            continue;
        }
        // w refers to the map entry, so its contents are moved out before erase destroys it.
        const Waiting ready = std::move(w);
        const Voice voice = it->first;
        it = waiting.erase(it);
        if (Start(voice, ready.clip, ready.offset, ready.loop, ready.volume) && ready.paused) Pause(voice);
    }
    FreeEnded();
}

// Mix_Playing also counts a paused channel as playing, so paused voices are kept. Start calls this
// before it picks a channel, or an ended voice would seem to own the new sound there.
void MixerBackend::FreeEnded() {
    for (auto it = voices.begin(); it != voices.end();) {
        if (!Mix_Playing(it->second.channel)) {
            Release(it->second);
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
}

bool MixerBackend::IsSounding(Voice voice) const {
    auto found = voices.find(voice);
    return found != voices.end() && !found->second.paused && Mix_Playing(found->second.channel);
}

}  // namespace varn
