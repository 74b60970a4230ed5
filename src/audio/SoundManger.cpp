/*
 * Runs the music on one AudioSource taken from the manager's own object. OnStart finds it, puts it
 * on the music bus and starts the menu track; PlayBGMusic then swaps tracks on it, and SetBGMusic
 * pauses or resumes what it holds. Without a source both do nothing.
 */
#include "audio/SoundManger.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<SoundManger>("SoundManger");
}  // namespace

void SoundManger::Describe(Fields& f) {
    f.Field("bgUIMusic", bgUIMusic);
    f.Field("bgPlayMusic", bgPlayMusic);
    f.Field("BgMusicVolume", BgMusicVolume);
    f.Field("SFXVolume", SFXVolume);
    f.Method("SetBGMusic", [this](bool value) { SetBGMusic(value); });
}

void SoundManger::OnStart() {
    bgAudioSource = Ref<AudioSource>(GetComponent<AudioSource>());
    if (!bgAudioSource) {
        Log::Error(DebugName() + ": no AudioSource on its object; the game plays without music");
        return;
    }
    bgAudioSource->bus = AudioBus::Music;
    // Kept as the base for later volumes: at 0.5 with BgMusicVolume 0.6, each PlayBGMusic sets 0.3
    // instead of shrinking the last result.
    bgStartVolume = bgAudioSource->Volume();
    PlayBGMusic(true);
}

void SoundManger::PlayBGMusic(bool value) {
    AudioSource* source = bgAudioSource.Get();
    if (!source) return;
    source->Stop();
    source->SetVolume(BgMusicVolume * bgStartVolume);
    source->clip = value ? bgUIMusic : bgPlayMusic;
    // The old track is already stopped here, so a missing clip means silence, not the previous
    // music.
    if (!source->clip) {
        Log::Warning(DebugName() + ": " + (value ? "bgUIMusic" : "bgPlayMusic") + " has no clip; no music");
        return;
    }
    if (value) {
        source->Play();
    } else {
        // Each battle picks up the track somewhere else, so stages do not all sound alike.
        source->PlayFrom(Engine().GameRandom().Range(0.0f, static_cast<float>(source->clip->Length())));
    }
}

void SoundManger::SetBGMusic(bool value) {
    AudioSource* source = bgAudioSource.Get();
    if (!source) return;
    if (value) {
        source->UnPause();
    } else {
        source->Pause();
    }
}

}  // namespace varn
