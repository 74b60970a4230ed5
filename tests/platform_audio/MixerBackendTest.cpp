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

}  // namespace
}  // namespace varn
