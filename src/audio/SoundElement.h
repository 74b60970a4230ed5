// One sound of an object (a gate opening, a hazard's hurt, a gun, a voice), played through the
// object's own audio source, which comes with it. Its volume is scaled by the effects volume once,
// when it starts.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class SoundElement : public Component {
public:
    using Clips = std::vector<std::shared_ptr<const AudioClip>>;

    SoundElement() = default;
    // A copy finds its own object's source; a copy of a started element keeps its scaled volume
    // (the source's copy carries it) and is not scaled again.
    SoundElement(const SoundElement& o) : Component(o), volumeScaled(o.volumeScaled) {}

    void OnCreate() override;
    void OnStart() override;

    virtual void PlaySound();  // from the start, also when already playing
    virtual void StopSound();
    virtual void PlayLoopSound();  // only when not already playing
    void SetClip(std::shared_ptr<const AudioClip> clp);

    AudioSource* Source();

protected:
    // Stop, a clip drawn from clips, play; an empty list (a content fault) is reported and silent.
    void PlayRandom(const Clips& clips, const char* listName);

    Ref<AudioSource> audioSource;

private:
    bool volumeScaled = false;
};

}  // namespace varn
