// The pause: the game clock stops and every sound of the scene holds where it is until the game
// resumes; a track started while paused (the menu button abandons the mission) plays at once.
#include <gtest/gtest.h>

#include <vector>

#include "AudioWorld.h"
#include "audio/GameSoundPlayer.h"
#include "audio/GunSound.h"
#include "audio/LocalSoundPlayer.h"
#include "audio/SoundManger.h"
#include "platform/core/GameObject.h"

using namespace varn;
using namespace varn::test;

namespace {

// Sets up the music, the ring with its effects and a looping gun in one scene, with the battle
// track already playing when a test begins. Pause switches the clock and the sound buses together,
// as two separate steps. The tests start sounds, pause and resume, and compare what sounds and
// where it stands. Sources gives the music, the gun and the ring's source 1, where the first
// one-shot of a new ring lands.
struct Fight {
    AudioWorld w;
    SoundManger* music = nullptr;
    GameSoundPlayer* ring = nullptr;
    LocalSoundPlayer* effects = nullptr;
    GunSound* gun = nullptr;

    Fight() {
        GameObject* m = w.scene.CreateObject("Music");
        m->AddComponent<AudioSource>()->SetLoop(true);
        music = m->AddComponent<SoundManger>();
        music->bgUIMusic = SilentClip("menu", 30);
        music->bgPlayMusic = SilentClip("battle", 30);
        GameObject* s = w.scene.CreateObject("Sounds");
        ring = s->AddComponent<GameSoundPlayer>();
        ring->numPlayers = 4;
        effects = s->AddComponent<LocalSoundPlayer>();
        effects->coinCollect = SilentClip("coin", 2);
        effects->KnifeAttack = SilentClip("knife", 0.1);
        GameObject* g = w.scene.CreateObject("Gun21");
        AudioSource* gunSource = g->AddComponent<AudioSource>();
        gunSource->clip = SilentClip("rattle", 0.3);
        gunSource->SetLoop(true);
        gun = g->AddComponent<GunSound>();
        w.Frames(1);
        music->PlayBGMusic(false);
    }

    // What the pause panel does with sound and time.
    void Pause(bool paused) {
        w.scene.time.timeScale = paused ? 0.0f : 1.0f;
        if (paused) {
            w.buses->PauseAll();
        } else {
            w.buses->ResumeAll();
        }
    }

    std::vector<AudioSource*> Sources() {
        return {music->MusicSource(), gun->Source(), ring->playerList[1]->Source()};
    }
    std::vector<double> Times() {
        std::vector<double> times;
        for (AudioSource* s : Sources()) times.push_back(s->Time());
        return times;
    }
};

TEST(Pause, EverySoundHoldsWhereItIsWhileTheGameIsPaused) {
    Fight f;
    f.gun->PlayLoopSound();
    f.effects->PlayCoinCollectSound();
    // Six frames are 0.1 s, short of the gun's 0.3 s clip, so all three sounds are under way and
    // none has wrapped.
    f.w.Frames(6);
    ASSERT_EQ(f.w.Sounding(), 3u);
    const std::vector<double> before = f.Times();
    f.Pause(true);
    EXPECT_EQ(f.w.Sounding(), 0u);
    for (AudioSource* s : f.Sources()) EXPECT_TRUE(s->IsPaused());
    f.w.Seconds(5);
    EXPECT_EQ(f.Times(), before) << "no sound moves on in the paused game";
    f.Pause(false);
    EXPECT_EQ(f.w.Sounding(), 3u);
    EXPECT_EQ(f.Times(), before) << "each carries on where it stopped";
    f.w.Frames(3);
    // Nine frames in all make 0.15 s, still within the gun's first round; past 0.3 s its time
    // would wrap and could be the smaller.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_GT(f.Times()[i], before[i]);
}

TEST(Pause, AOneShotThatEndedBeforeThePauseStaysSilentAfterIt) {
    Fight f;
    f.effects->PlayKnifeAttackSound();
    // The knife lasts 0.1 s, so its source has stopped by itself, and the resume must pick up
    // paused sounds, not every source with a clip.
    f.w.Seconds(0.5);
    ASSERT_FALSE(f.ring->playerList[1]->Source()->IsPlaying());
    f.Pause(true);
    f.Pause(false);
    EXPECT_FALSE(f.ring->playerList[1]->Source()->IsPlaying());
    EXPECT_EQ(f.w.Sounding(), 1u) << "only the music";
}

TEST(Pause, AGunLoopPausedMidRattleIsNotRestartedByTheResume) {
    Fight f;
    f.gun->PlayLoopSound();
    f.w.Frames(12);  // 0.2 s into the 0.3 s rattle
    const double at = f.gun->Source()->Time();
    f.Pause(true);
    f.w.Frames(60);
    f.Pause(false);
    EXPECT_NEAR(f.gun->Source()->Time(), at, 1e-9);
    // 0.2 s and another 0.2 s pass the end at 0.3 s, so the gun is then about 0.1 s into its
    // second round.
    f.w.Frames(12);
    EXPECT_TRUE(f.gun->Source()->IsPlaying()) << "the loop ran on through its end";
}

TEST(Pause, LeavingThePausedGameForTheMenuStartsTheMenuTrackAtOnce) {
    Fight f;
    // Moves the battle track off zero, so the zero read later belongs to the new track.
    f.w.Frames(10);
    f.Pause(true);
    f.w.scene.time.timeScale = 1;  // the menu button restores the clock without resuming sounds
    f.music->PlayBGMusic(true);    // the stage end that follows
    AudioSource* source = f.music->MusicSource();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip->name, "menu");
    EXPECT_NEAR(source->Time(), 0, 1e-9);
    f.w.Frames(3);
    EXPECT_GT(source->Time(), 0);
}

TEST(Pause, OneShotsPlayedAfterTheResumeUseTheRingAsBefore) {
    Fight f;
    f.effects->PlayCoinCollectSound();
    f.Pause(true);
    f.Pause(false);
    f.effects->PlayCoinCollectSound();
    // The pause leaves the index at 1, so the second coin takes source 2; the music and both coins
    // make three.
    EXPECT_EQ(f.ring->curntIndx, 2);
    EXPECT_EQ(f.w.Sounding(), 3u);
}

}  // namespace
