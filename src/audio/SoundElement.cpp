/*
 * Drives the audio source on the component's own object. OnCreate adds a source if there is none,
 * OnStart scales its volume, and the playing methods reach it through Source(), doing nothing when
 * it yields null. PlayRandom is put together from the same stop, set and play steps.
 */
#include "audio/SoundElement.h"

#include "audio/SoundManger.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<SoundElement>("SoundElement");
}  // namespace

void SoundElement::OnCreate() {
    if (!GetComponent<AudioSource>()) GetGameObject()->AddComponent<AudioSource>();
    audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
}

void SoundElement::OnStart() {
    AudioSource* s = Source();
    if (!s || volumeScaled) return;
    volumeScaled = true;
    // A source at 0.8 with SFXVolume 0.5 ends at 0.4; the flag set above keeps a second start from
    // halving it again.
    if (const SoundManger* music = SoundManger::Instance()) s->SetVolume(s->Volume() * music->SFXVolume);
}

AudioSource* SoundElement::Source() {
    // A copied element starts without this reference, so it is looked up here when first needed.
    if (!audioSource) audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
    return audioSource.Get();
}

void SoundElement::PlaySound() {
    if (AudioSource* s = Source()) s->Play();
}

void SoundElement::StopSound() {
    if (AudioSource* s = Source()) s->Stop();
}

void SoundElement::PlayLoopSound() {
    AudioSource* s = Source();
    if (s && !s->IsPlaying()) s->Play();
}

void SoundElement::SetClip(std::shared_ptr<const AudioClip> clp) {
    if (AudioSource* s = Source()) s->clip = std::move(clp);
}

void SoundElement::PlayRandom(const Clips& clips, const char* listName) {
    if (clips.empty()) {
        Log::Error(DebugName() + ": " + listName + " is empty; nothing to play");
        return;
    }
    StopSound();
    // The range excludes its upper bound: three clips give index 0, 1 or 2.
    SetClip(clips[static_cast<size_t>(Engine().GameRandom().Range(0, static_cast<int>(clips.size())))]);
    PlaySound();
}

}  // namespace varn
