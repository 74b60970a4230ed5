// The mixer backend on SDL's dummy audio driver: voices start, pause, stop and free their channels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/MixerBackend.h"

namespace varn {
namespace {

std::shared_ptr<const AudioClip> Tone(double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.1f);
    return std::make_shared<AudioClip>(AudioClip::FromFloats("tone", 1, std::move(samples)));
}

class MixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        try {
            mixer = std::make_unique<MixerBackend>();
        } catch (const std::exception& e) {
            GTEST_SKIP() << e.what();
        }
    }
    std::unique_ptr<MixerBackend> mixer;
};

TEST_F(MixerBackendTest, VoicesPlayPauseAndStop) {
    const auto clip = Tone(30.0);
    const auto voice = mixer->Play(clip, 0.0, false, 0.5f);
    ASSERT_NE(voice, 0);
    EXPECT_TRUE(mixer->IsSounding(voice));
    mixer->Pause(voice);
    EXPECT_FALSE(mixer->IsSounding(voice));
    mixer->Resume(voice);
    EXPECT_TRUE(mixer->IsSounding(voice));
    mixer->Stop(voice);
    EXPECT_FALSE(mixer->IsSounding(voice));
}

TEST_F(MixerBackendTest, ALoopCanStartPartWayAndManyVoicesFindChannels) {
    const auto clip = Tone(10.0);
    std::vector<AudioBackend::Voice> playing;
    for (int i = 0; i < 40; ++i) playing.push_back(mixer->Play(clip, 2.5, true, 1.0f));
    for (const auto voice : playing) EXPECT_TRUE(mixer->IsSounding(voice));
    for (const auto voice : playing) mixer->Stop(voice);
    EXPECT_EQ(mixer->Play(clip, 20.0, false, 1.0f), 0);  // past the end: nothing to hear
}

// A clip still being synthesised does not hold the frame up: its voice starts once the clip is
// ready, as far on as it would have got; one that would be over by then is not heard at all.
TEST_F(MixerBackendTest, AVoiceOfAClipNotYetMadeStartsWhenItIsReady) {
    const auto Deferred = [](double seconds) {
        const auto frames = static_cast<int64_t>(seconds * AudioClip::kSampleRate);
        return std::make_shared<const AudioClip>(AudioClip::Deferred("later", frames, false, [frames] {
            return AudioClip::FromFloats("later", 1, std::vector<float>(static_cast<size_t>(frames), 0.1f));
        }));
    };
    const auto song = Deferred(30.0);
    const auto blip = Deferred(0.2);
    const auto voice = mixer->Play(song, 0.0, false, 1.0f);
    const auto shortVoice = mixer->Play(blip, 0.0, false, 1.0f);
    ASSERT_NE(voice, 0);
    ASSERT_NE(shortVoice, 0);
    EXPECT_FALSE(song->IsReady());  // Play did not make it
    mixer->Advance(0.5);
    EXPECT_FALSE(mixer->IsSounding(voice));
    song->Rendered();
    blip->Rendered();
    mixer->Advance(0.1);
    EXPECT_TRUE(mixer->IsSounding(voice));
    EXPECT_FALSE(mixer->IsSounding(shortVoice));  // 0.6 s on, a 0.2 s clip is over
    mixer->Stop(voice);
    EXPECT_FALSE(mixer->IsSounding(voice));
}

}  // namespace
}  // namespace varn
