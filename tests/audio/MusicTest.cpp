// The background music: the menu track from its beginning, the battle track from anywhere, the
// music volume, and the music switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "AudioWorld.h"
#include "audio/SoundManger.h"
#include "platform/core/GameObject.h"
#include "platform/core/MethodCall.h"

using namespace varn;
using namespace varn::test;

namespace {

constexpr double kBattleLength = 40.0;

// A scene with one music object. The clips and volumes are set before the single frame runs,
// because the menu track starts in that frame. Each test therefore begins with the menu track
// playing, one frame in.
struct Music {
    AudioWorld w;
    AudioSource* source = nullptr;
    SoundManger* music = nullptr;

    explicit Music(uint32_t seed = 11, float authoredVolume = 0.6f) : w(seed) {
        GameObject* o = w.scene.CreateObject("Music");
        source = o->AddComponent<AudioSource>();
        source->SetVolume(authoredVolume);
        source->SetLoop(true);
        music = o->AddComponent<SoundManger>();
        music->bgUIMusic = SilentClip("menu", 20.0);
        music->bgPlayMusic = SilentClip("battle", kBattleLength);
        music->BgMusicVolume = 0.5f;
        w.Frames(1);
    }
    std::string Track() const { return source->clip ? source->clip->name : ""; }
};

TEST(Music, TheSceneOpensOnTheMenuTrackFromItsBeginningOnTheMusicBus) {
    Music m;
    EXPECT_EQ(m.Track(), "menu");
    EXPECT_TRUE(m.source->IsPlaying());
    EXPECT_EQ(m.source->bus, AudioBus::Music);
    EXPECT_NEAR(m.source->Time(), 1.0 / 60, 1e-6) << "started in the first frame, from 0";
    // The rig's 0.5 music volume times 0.6 authored volume gives 0.3.
    EXPECT_FLOAT_EQ(m.source->Volume(), 0.3f) << "music volume times the source's authored volume";
}

TEST(Music, BattleThenMenuThenBattleSwitchesTracksWithOneVoice) {
    Music m;
    m.music->PlayBGMusic(false);
    EXPECT_EQ(m.Track(), "battle");
    m.w.Frames(30);
    m.music->PlayBGMusic(true);
    EXPECT_EQ(m.Track(), "menu");
    // No frame has run since the switch, so the time is still exactly the starting point.
    EXPECT_NEAR(m.source->Time(), 0, 1e-9) << "the menu track always starts at its beginning";
    m.music->PlayBGMusic(false);
    EXPECT_EQ(m.Track(), "battle");
    EXPECT_TRUE(m.source->IsPlaying());
    // Three switches on one source must leave one voice, not one for each track started.
    EXPECT_EQ(m.w.Sounding(), 1u);
}

TEST(Music, TheBattleTrackStartsAtARandomPointOfItsWholeLength) {
    Music m;
    // Enough starts to reach both ends: with even spread, the chance that 400 of them all miss the
    // first 2 % is about 0.0003. The seed is fixed, so the outcome doesn't vary between runs.
    constexpr int kStarts = 400;
    std::set<int> tenths;  // which tenth of the track each start fell in
    double lowest = kBattleLength, highest = 0;
    for (int i = 0; i < kStarts; ++i) {
        m.music->PlayBGMusic(false);
        const double t = m.source->Time();
        ASSERT_GE(t, 0.0);
        ASSERT_LE(t, kBattleLength);
        lowest = std::min(lowest, t);
        highest = std::max(highest, t);
        // A start at 30 s falls in tenth 7. A start at exactly 40 s would give 10, so it is
        // counted in the last tenth, 9.
        tenths.insert(std::min(9, static_cast<int>(t / kBattleLength * 10)));
    }
    EXPECT_EQ(tenths.size(), 10u);
    EXPECT_LT(lowest, kBattleLength * 0.02);
    EXPECT_GT(highest, kBattleLength * 0.98);
}

TEST(Music, TheStartPointFollowsTheSeed) {
    // Each call builds a fresh world, so the seed is the only thing that differs between two
    // starts.
    const auto firstStart = [](uint32_t seed) {
        Music m(seed);
        m.music->PlayBGMusic(false);
        return m.source->Time();
    };
    EXPECT_EQ(firstStart(3), firstStart(3));
    EXPECT_NE(firstStart(3), firstStart(4));
}

TEST(Music, TheMusicVolumeIsAppliedAtEveryStartNeverCompounded) {
    Music m;
    m.music->BgMusicVolume = 0.25f;
    EXPECT_FLOAT_EQ(m.source->Volume(), 0.3f) << "not before the next start";
    m.music->PlayBGMusic(false);
    // 0.25 times the authored 0.6 gives 0.15. Were each start to multiply the source's current
    // volume instead, the later starts would shrink it further, to 0.0375 after one more; so the
    // authored value has to be kept apart from the applied one.
    EXPECT_FLOAT_EQ(m.source->Volume(), 0.15f);
    m.music->PlayBGMusic(true);
    m.music->PlayBGMusic(false);
    EXPECT_FLOAT_EQ(m.source->Volume(), 0.15f);
}

TEST(Music, TheBattleTrackRunsOnThroughItsEndIntoItsStart) {
    Music m;
    m.music->PlayBGMusic(false);
    // The start is random, but 41 seconds is longer than the 40 second track, so the end is passed
    // wherever it began.
    m.w.Seconds(kBattleLength + 1);
    EXPECT_TRUE(m.source->IsPlaying());
    EXPECT_EQ(m.Track(), "battle");
}

TEST(Music, TheSwitchPausesAndResumesWhereItWas) {
    Music m;
    m.music->PlayBGMusic(false);
    m.w.Frames(10);
    const double at = m.source->Time();
    // The switch is called by its name as text, so renaming the method breaks this call at run
    // time and not at compile time.
    ASSERT_TRUE(MethodCall::Invoke(*m.music, "SetBGMusic", false));
    EXPECT_TRUE(m.source->IsPaused());
    EXPECT_EQ(m.w.Sounding(), 0u);
    // Lets time pass to show that a paused track stands still and doesn't merely fall silent.
    m.w.Seconds(2);
    EXPECT_NEAR(m.source->Time(), at, 1e-9);
    ASSERT_TRUE(MethodCall::Invoke(*m.music, "SetBGMusic", true));
    EXPECT_TRUE(m.source->IsPlaying());
    EXPECT_EQ(m.Track(), "battle");
    EXPECT_NEAR(m.source->Time(), at, 1e-9);
    EXPECT_EQ(m.w.Sounding(), 1u);
}

TEST(Music, APausedTrackIsStartedAnewByTheNextSwitch) {
    Music m;
    // Pauses the menu track, then starts the battle track; the second half of the test does it the
    // other way round. A pause belongs to the track that was playing, so a new start has to sound
    // without a resume.
    m.music->SetBGMusic(false);
    m.music->PlayBGMusic(false);
    EXPECT_TRUE(m.source->IsPlaying()) << "the pause does not outlast the track";
    m.music->SetBGMusic(false);
    m.music->PlayBGMusic(true);
    EXPECT_TRUE(m.source->IsPlaying());
    EXPECT_NEAR(m.source->Time(), 0, 1e-9);
}

TEST(Music, ResumingMusicThatWasNotPausedDoesNothing) {
    Music m;
    m.w.Frames(5);
    const double at = m.source->Time();
    m.music->SetBGMusic(true);
    EXPECT_NEAR(m.source->Time(), at, 1e-9);
    EXPECT_EQ(m.w.Sounding(), 1u);
}

TEST(Music, AMissingTrackIsReportedByItsFieldAndLeavesSilence) {
    Music m;
    // Cleared after the opening frame, so the menu track is already playing. The failed start must
    // silence it too instead of letting the old track run on.
    m.music->bgPlayMusic = nullptr;
    m.music->PlayBGMusic(false);
    EXPECT_FALSE(m.source->IsPlaying());
    EXPECT_EQ(m.w.Sounding(), 0u);
    // Exactly one warning, and fatal because the next line reads the first entry.
    ASSERT_EQ(m.w.warnings.size(), 1u);
    EXPECT_NE(m.w.warnings[0].find("bgPlayMusic has no clip"), std::string::npos) << m.w.warnings[0];
}

TEST(Music, WithoutItsOwnSourceTheGamePlaysOnInSilence) {
    AudioWorld w;
    // The object gets no AudioSource, so the opening frame and both calls below have nothing to
    // play on.
    auto* music = w.scene.CreateObject("Music")->AddComponent<SoundManger>();
    music->bgUIMusic = SilentClip("menu");
    w.Frames(1);
    music->PlayBGMusic(false);
    music->SetBGMusic(false);
    EXPECT_EQ(w.Sounding(), 0u);
    // The frame and the two calls together log a single error, so the fault is not repeated at
    // each use.
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find("no AudioSource"), std::string::npos) << w.errors[0];
}

}  // namespace
