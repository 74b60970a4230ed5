// The background music: the menu track from its beginning between stages, the battle track from a
// random point during them, on the manager's own audio source.
#pragma once

#include <memory>

#include "data/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"

namespace varn {

class SoundManger : public Singleton<SoundManger> {
public:
    std::shared_ptr<const AudioClip> bgUIMusic;    // authored: the menu track
    std::shared_ptr<const AudioClip> bgPlayMusic;  // authored: the battle track
    float BgMusicVolume = 1;
    float SFXVolume = 1;

    void OnStart() override;
    void Describe(Fields& f) override;

    // true: the menu track from its beginning; false: the battle track from a random point.
    void PlayBGMusic(bool value);
    // false pauses the music, true resumes it (bound to the options panel's music switch).
    void SetBGMusic(bool value);
    AudioSource* MusicSource() const { return bgAudioSource.Get(); }

private:
    Ref<AudioSource> bgAudioSource;
    float bgStartVolume = 1;
};

}  // namespace varn
