// Audio sources on the headless backend: their clock, pause, loops, buses and what the mixer is told.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace varn {
namespace {

// Sixty frames a second, so 6 frames are 0.1 s and 30 are 0.5 s in the tests below.
constexpr double kFrame = 1.0 / 60.0;

// A mono clip of one constant level. The tests look at clocks and voices, so just its length
// matters.
std::shared_ptr<const AudioClip> Clip(double seconds) {
    return std::make_shared<AudioClip>(AudioClip::FromFloats(
        "test", 1, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.1f)));
}

// A scene with one source holding a one-second clip, played through a backend that makes no sound
// but records its voices. The scene owns the buses and they own the backend; the pointers here
// only look into them and are valid while the scene lives.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto owned = std::make_unique<NullAudioBackend>();
        // Taken before the move on the next line, after which owned is empty.
        backend = owned.get();
        // The buses go in before any source plays. A scene without them gets headless ones of its
        // own, as the last test shows, and this backend would then see no voices.
        buses = &scene.AddSystem<AudioBuses>(std::move(owned));
        source = scene.CreateObject("speaker")->AddComponent<AudioSource>();
        source->clip = Clip(1.0);
    }
    // The one voice the backend holds, or null when it holds none or several. Voices are numbered
    // from 1 in the order they were played, so the number looked up is simply the value of played.
    const NullAudioBackend::VoiceState* Voice() const {
        return backend->Count() == 1 ? backend->Find(1 + played - 1) : nullptr;
    }

    Scene scene;
    NullAudioBackend* backend = nullptr;
    AudioBuses* buses = nullptr;
    AudioSource* source = nullptr;
    // How many times the fixture's source has been played. It is not counted automatically: a test
    // that plays again sets it to 2 before calling Voice, or the lookup asks for the old voice.
    int played = 1;
};

TEST_F(AudioSourceTest, ItsClockRunsWithTheFramesAndItStopsAtTheEnd) {
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    scene.RunFrames(30, kFrame);
    EXPECT_NEAR(source->Time(), 0.5, 1e-6);
    ASSERT_EQ(backend->Sounding(), 1u);
    EXPECT_NEAR(Voice()->time, 0.5, 1e-6);
    // 61 frames in all, one more than the clip's 60, so rounding in the summed frame times cannot
    // leave the clock just short of the end.
    scene.RunFrames(31, kFrame);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0);
    EXPECT_EQ(backend->Count(), 0u);
}

TEST_F(AudioSourceTest, ALoopWrapsAroundAndRunsOn) {
    source->SetLoop(true);
    source->PlayFrom(0.9);
    scene.RunFrames(12, kFrame);
    EXPECT_TRUE(source->IsPlaying());
    // 0.9 s plus 12 frames (0.2 s) is 1.1 s, which wraps to 0.1 in a clip of one second.
    EXPECT_NEAR(source->Time(), 0.1, 1e-6);
    EXPECT_TRUE(Voice()->loop);
    EXPECT_NEAR(Voice()->time, 0.1, 1e-6);
}

TEST_F(AudioSourceTest, PlayingFromATimeHandsTheMixerThatOffset) {
    source->PlayFrom(0.25);
    ASSERT_NE(Voice(), nullptr);
    EXPECT_DOUBLE_EQ(Voice()->time, 0.25);
    source->PlayFrom(5.0);  // kept inside the clip
    played = 2;
    EXPECT_DOUBLE_EQ(source->Time(), 1.0);
}

TEST_F(AudioSourceTest, PauseHoldsTheClockAndUnPauseGoesOn) {
    source->Play();
    scene.RunFrames(6, kFrame);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    EXPECT_TRUE(Voice()->paused);
    // A whole clip length passes while paused; a clock that still ran would have reached the end.
    scene.RunFrames(60, kFrame);
    EXPECT_NEAR(source->Time(), 0.1, 1e-6);
    source->UnPause();
    scene.RunFrames(6, kFrame);
    EXPECT_NEAR(source->Time(), 0.2, 1e-6);
    EXPECT_NEAR(Voice()->time, 0.2, 1e-6);
}

TEST_F(AudioSourceTest, PauseAndUnPauseDoNothingToAStoppedSource) {
    source->Pause();
    source->UnPause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(backend->Count(), 0u);
}

TEST_F(AudioSourceTest, PlayAfterPauseStartsAnew) {
    source->Play();
    scene.RunFrames(30, kFrame);
    source->Pause();
    source->Play();
    played = 2;
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0);
    // Voice gives null unless exactly one voice is left, so this also relies on the paused voice
    // having been dropped by the second Play.
    EXPECT_FALSE(Voice()->paused);
}

TEST_F(AudioSourceTest, TheClockFollowsRealTimeWhenTheGameIsFrozen) {
    scene.time.timeScale = 0;
    source->Play();
    scene.RunFrames(30, kFrame);
    EXPECT_NEAR(source->Time(), 0.5, 1e-6);
}

TEST_F(AudioSourceTest, BusVolumesActAtOnceOnPlayingSources) {
    AudioSource* music = scene.CreateObject("music")->AddComponent<AudioSource>();
    music->clip = Clip(2.0);
    music->bus = AudioBus::Music;
    music->SetVolume(0.5f);
    source->SetVolume(0.8f);
    music->Play();
    source->Play();
    // A voice's volume is the source's times its bus's: 0.5 x 0.5 = 0.25 for the music. The music
    // played first and is voice 1; the other source, whose bus is never set here, is voice 2 and
    // follows the Effects bus.
    buses->SetVolume(AudioBus::Music, 0.5f);
    EXPECT_FLOAT_EQ(backend->Find(1)->volume, 0.25f);
    EXPECT_FLOAT_EQ(backend->Find(2)->volume, 0.8f);
    buses->SetVolume(AudioBus::Effects, 0.0f);
    EXPECT_FLOAT_EQ(backend->Find(2)->volume, 0.0f);
    EXPECT_FLOAT_EQ(backend->Find(1)->volume, 0.25f);
}

TEST_F(AudioSourceTest, PauseAllAndResumeAllReachEverySource) {
    AudioSource* other = scene.CreateObject("other")->AddComponent<AudioSource>();
    other->clip = Clip(1.0);
    source->Play();
    other->Play();
    buses->PauseAll();
    EXPECT_TRUE(source->IsPaused());
    EXPECT_TRUE(other->IsPaused());
    EXPECT_EQ(backend->Sounding(), 0u);
    buses->ResumeAll();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(backend->Sounding(), 2u);
}

TEST_F(AudioSourceTest, DeactivatingStopsAndPlayOnAwakePlaysOnEnable) {
    source->Play();
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(backend->Count(), 0u);
    source->playOnAwake = true;
    // No Play is called after this: becoming active again is what starts a source with playOnAwake
    // set.
    source->GetGameObject()->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
}

// The frame's clock moves on only the sources that sound: one that ran out and was started again,
// and one paused and resumed, go on; one destroyed while it sounds is no longer moved.
TEST_F(AudioSourceTest, TheClockFollowsEachSourceThroughStopsPausesAndItsEnd) {
    AudioSource* other = scene.CreateObject("other speaker")->AddComponent<AudioSource>();
    other->clip = Clip(1.0);
    AudioSource* doomed = scene.CreateObject("doomed speaker")->AddComponent<AudioSource>();
    doomed->clip = Clip(1.0);
    source->Play();
    other->Play();
    doomed->Play();
    scene.RunFrames(6, kFrame);
    other->Pause();
    scene.Destroy(doomed->GetGameObject());
    scene.RunFrames(6, kFrame);
    other->UnPause();
    source->Stop();
    source->Play();
    scene.RunFrames(12, kFrame);
    // The restart set this clock back to 0, so just the last 12 frames count. The other source ran
    // for 6 frames, missed 6 while paused and ran 12 more: 18 frames, or 0.3 s.
    EXPECT_NEAR(source->Time(), 0.2, 1e-6);
    EXPECT_NEAR(other->Time(), 0.3, 1e-6);
    EXPECT_EQ(backend->Sounding(), 2u);
}

TEST_F(AudioSourceTest, ACopyKeepsTheAuthoredValuesAndStartsSilent) {
    source->SetLoop(true);
    source->SetVolume(0.3f);
    source->bus = AudioBus::Music;
    source->Play();
    // Copied while the original sounds, so a playing state that leaked into the copy would show.
    GameObject* copy = scene.Instantiate(*source->GetGameObject());
    AudioSource* copied = copy->GetComponent<AudioSource>();
    EXPECT_EQ(copied->clip, source->clip);
    EXPECT_TRUE(copied->Loop());
    EXPECT_FLOAT_EQ(copied->Volume(), 0.3f);
    EXPECT_EQ(copied->bus, AudioBus::Music);
    EXPECT_FALSE(copied->IsPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(backend->Count(), 0u);
}

TEST(AudioBusesTest, AScenewithoutBusesGetsHeadlessOnes) {
    Scene scene;
    AudioSource* source = scene.CreateObject("speaker")->AddComponent<AudioSource>();
    source->clip = Clip(1.0);
    source->Play();
    scene.RunFrames(3, kFrame);
    ASSERT_NE(scene.GetSystem<AudioBuses>(), nullptr);
    EXPECT_NEAR(source->Time(), 0.05, 1e-6);
}

}  // namespace
}  // namespace varn
