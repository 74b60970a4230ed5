#include "audio/SoundElement.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<SoundElement>("SoundElement");
}  // namespace

void SoundElement::OnCreate() {
    if (!GetComponent<AudioSource>()) gameObject->AddComponent<AudioSource>();
    audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
}

AudioSource* SoundElement::Source() {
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

}  // namespace varn
