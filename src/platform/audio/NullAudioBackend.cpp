/*
 * Models a mixer as a table of voices whose clocks are moved by Advance. Play adds an entry, Stop
 * or the end of a clip removes it, and the calls in between change that entry or do nothing when
 * the voice is gone.
 */
#include "platform/audio/NullAudioBackend.h"

#include <cmath>

namespace varn {

AudioBackend::Voice NullAudioBackend::Play(std::shared_ptr<const AudioClip> clip, double offset, bool loop,
                                           float volume) {
    if (!clip) return 0;
    const Voice voice = next++;
    voices[voice] = {std::move(clip), offset, loop, false, volume};
    return voice;
}

void NullAudioBackend::Stop(Voice voice) {
    voices.erase(voice);
}

void NullAudioBackend::Pause(Voice voice) {
    if (auto found = voices.find(voice); found != voices.end()) found->second.paused = true;
}

void NullAudioBackend::Resume(Voice voice) {
    if (auto found = voices.find(voice); found != voices.end()) found->second.paused = false;
}

void NullAudioBackend::SetVolume(Voice voice, float volume) {
    if (auto found = voices.find(voice); found != voices.end()) found->second.volume = volume;
}

void NullAudioBackend::Advance(double seconds) {
    for (auto it = voices.begin(); it != voices.end();) {
        VoiceState& state = it->second;
        const double length = state.clip->Length();
        if (!state.paused) state.time += seconds;
        if (state.time >= length && !state.loop) {
            it = voices.erase(it);
            continue;
        }
        // A 1.5 s loop at 1.7 s goes on at 0.2 s. An empty looping clip skips fmod, which cannot
        // divide by zero, and stays until Stop.
        if (state.time >= length && length > 0) state.time = std::fmod(state.time, length);
        ++it;
    }
}

const NullAudioBackend::VoiceState* NullAudioBackend::Find(Voice voice) const {
    auto found = voices.find(voice);
    // The pointer holds until this voice is erased, by Stop or Advance; adding or erasing other
    // voices does not affect it.
    return found == voices.end() ? nullptr : &found->second;
}

size_t NullAudioBackend::Sounding() const {
    size_t count = 0;
    for (const auto& [voice, state] : voices) count += state.paused ? 0 : 1;
    return count;
}

}  // namespace varn
