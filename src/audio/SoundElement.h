// One sound of an object (a gate opening, a hazard's hurt, a gun), played through the object's own
// audio source, which comes with it.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class SoundElement : public Component {
public:
    void OnCreate() override;

    virtual void PlaySound();  // from the start, also when already playing
    virtual void StopSound();
    virtual void PlayLoopSound();  // only when not already playing
    void SetClip(std::shared_ptr<const AudioClip> clp);

protected:
    AudioSource* Source();

    Ref<AudioSource> audioSource;
};

}  // namespace varn
