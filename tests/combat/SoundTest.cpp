/*
 * Exercises the game's sound components inside a small scene built by CombatWorld, mostly by
 * comparing the clip, position, volume and play state left on an AudioSource. Each test adds its
 * components to a fresh object, sets their clips and volumes, and then either calls the play
 * methods directly or triggers them through damage. Where a test depends on work done during
 * frames, it runs w.Frames after the fields are set and before it checks the result.
 */
#include <gtest/gtest.h>

#include <set>

#include "CombatWorld.h"
#include "audio/BattleSound.h"
#include "audio/GunSound.h"

using namespace varn;
using namespace varn::test;

namespace {

TEST(GameSoundPlayer, FiveQuickOneShotsOnFourSourcesGoRoundTheRing) {
    CombatWorld w;
    GameObject* o = w.scene.CreateObject("Sounds");
    auto* ring = o->AddComponent<GameSoundPlayer>();
    ring->numPlayers = 4;
    auto* local = o->AddComponent<LocalSoundPlayer>();
    local->coinCollect = TinyClip("coin");
    local->KnifeAttack = TinyClip("knife");
    local->ItemCollect = TinyClip("item");
    local->buttonClick = TinyClip("click");
    // The players are counted only after this frame, and the ASSERT stops the test before a short
    // list could be indexed below.
    w.Frames(1);
    ASSERT_EQ(ring->playerList.size(), 4u);
    local->PlayCoinCollectSound();
    local->PlayKnifeAttackSound();
    local->PlayItemCollectSound();
    local->PlayButtonClickSound();
    // The index moves on before a clip is played: from 0 the first four sounds go to sources 1, 2,
    // 3 and 0, so the index reads 0 here and 1 after the fifth.
    std::vector<int> used = {ring->curntIndx};
    local->PlayCoinCollectSound();
    used.push_back(ring->curntIndx);
    EXPECT_EQ(used, (std::vector<int>{0, 1}));
    const auto clipAt = [&ring](int i) {
        return ring->playerList[static_cast<size_t>(i)]->Source()->clip->name;
    };
    EXPECT_EQ(clipAt(2), "knife");
    EXPECT_EQ(clipAt(3), "item");
    EXPECT_EQ(clipAt(0), "click");
    EXPECT_EQ(clipAt(1), "coin") << "the fifth took the first one's source";
    for (const auto& element : ring->playerList) EXPECT_TRUE(element->Source()->IsPlaying());
}

TEST(SoundElement, ALoopStartsOnlyWhenSilentAPlayAlwaysRestarts) {
    CombatWorld w;
    GameObject* o = w.scene.CreateObject("Gun");
    auto* sound = o->AddComponent<GunSound>();
    sound->SetClip(
        std::make_shared<const AudioClip>(AudioClip::FromFloats("shot", 1, std::vector<float>(44100))));
    AudioSource* source = sound->Source();
    sound->PlayLoopSound();
    source->Advance(0.25);
    // Both this call and Play() leave a sounding source where it is, so the position stays at
    // 0.25. Only PlaySound() below goes back to 0, which makes Play and PlaySound not
    // interchangeable.
    sound->PlayLoopSound();
    sound->Play();
    EXPECT_NEAR(source->Time(), 0.25, 1e-6) << "not restarted";
    sound->PlaySound();
    EXPECT_NEAR(source->Time(), 0, 1e-6);
    sound->StopSound();
    EXPECT_FALSE(source->IsPlaying());
}

TEST(SoundElement, TheEffectsVolumeScalesEachElementOnceWhenItStarts) {
    CombatWorld w;
    GameObject* music = w.scene.CreateObject("Music");
    music->AddComponent<AudioSource>();
    auto* manager = music->AddComponent<SoundManger>();
    manager->SFXVolume = 0.5f;
    GameObject* o = w.scene.CreateObject("Gate");
    o->AddComponent<AudioSource>()->SetVolume(0.8f);
    auto* element = o->AddComponent<SoundElement>();
    // Several frames pass so that a scaling repeated in each frame would show: 0.8 x 0.5 gives 0.4
    // once, but 0.1 after three rounds.
    w.Frames(3);
    EXPECT_FLOAT_EQ(element->Source()->Volume(), 0.4f);
    manager->SFXVolume = 0.1f;
    w.Frames(1);
    EXPECT_FLOAT_EQ(element->Source()->Volume(), 0.4f) << "a later change reaches only later elements";
}

TEST(BattleSound, AHitAndADeathBothSoundAHitTheLandingADeath) {
    CombatWorld w;
    GameObject* o = w.scene.CreateObject("Soldier");
    auto* health = o->AddComponent<Destructable>();
    health->hitPoints = 10;
    auto* voice = o->AddComponent<BattleSound>();
    voice->HitSounds = {TinyClip("hit")};
    voice->DieSounds = {TinyClip("die")};
    health->TakeDamage(4);
    EXPECT_EQ(voice->Source()->clip->name, "hit");
    // The source is stopped so that IsPlaying() after the next blow proves that this blow started
    // a sound, rather than the first one still running.
    voice->Source()->Stop();
    // The blow of 10 exceeds the 6 points left after the first. The clip found on the source is
    // still the hit, so code that relies on the death clip being there must call PlayDieSound()
    // itself.
    health->TakeDamage(10);
    EXPECT_TRUE(voice->Source()->IsPlaying());
    EXPECT_EQ(voice->Source()->clip->name, "hit");
    voice->PlayDieSound();
    EXPECT_EQ(voice->Source()->clip->name, "die");
}

TEST(BattleSound, AnEmptyClipListIsReportedAndStaysSilent) {
    CombatWorld w;
    GameObject* o = w.scene.CreateObject("Soldier");
    o->AddComponent<Destructable>();
    auto* voice = o->AddComponent<BattleSound>();
    // With DieSounds left unset the call returns normally: the only traces are one entry in
    // w.errors, naming the empty list, and a silent source.
    voice->PlayDieSound();
    EXPECT_FALSE(voice->Source()->IsPlaying());
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find("DieSounds is empty"), std::string::npos);
}

// Scene with a music manager and two tracks, already run for one frame. The raw pointers refer to
// components of the scene in w, so they are useful only while the rig lives.
struct MusicRig {
    CombatWorld w;
    SoundManger* music = nullptr;
    AudioSource* source = nullptr;
    MusicRig() {
        GameObject* o = w.scene.CreateObject("Music");
        source = o->AddComponent<AudioSource>();
        source->SetVolume(0.6f);
        music = o->AddComponent<SoundManger>();
        music->bgUIMusic = std::make_shared<const AudioClip>(
            AudioClip::FromFloats("menu", 1, std::vector<float>(44100 * 5)));
        music->bgPlayMusic = std::make_shared<const AudioClip>(
            AudioClip::FromFloats("battle", 1, std::vector<float>(44100 * 10)));
        // The source's own 0.6 and this 0.5 give the 0.3 the tests expect. Both are set before the
        // frame, which starts the menu track.
        music->BgMusicVolume = 0.5f;
        w.Frames(1);
    }
};

TEST(SoundManger, TheMenuTrackStartsAtItsBeginningTheBattleTrackAnywhere) {
    MusicRig r;
    EXPECT_EQ(r.source->clip->name, "menu") << "from the start of the scene";
    r.music->PlayBGMusic(true);
    EXPECT_NEAR(r.source->Time(), 0, 1e-6);
    EXPECT_FLOAT_EQ(r.source->Volume(), 0.3f);
    // Ten starts are collected as whole seconds, and more than three different values are
    // required; a fixed starting point would leave a single one.
    std::set<int> seconds;
    for (int i = 0; i < 10; ++i) {
        r.music->PlayBGMusic(false);
        EXPECT_EQ(r.source->clip->name, "battle");
        seconds.insert(static_cast<int>(r.source->Time()));
    }
    EXPECT_GT(seconds.size(), 3u);
    // Scaling the current volume at each start would give 0.3, then 0.15, and so on; the manager
    // has to work from the original 0.6.
    EXPECT_FLOAT_EQ(r.source->Volume(), 0.3f) << "set anew each time, not compounded";
}

TEST(SoundManger, APauseDoesNotOutlastTheNextTrack) {
    MusicRig r;
    r.music->SetBGMusic(false);
    EXPECT_TRUE(r.source->IsPaused());
    r.music->SetBGMusic(true);
    EXPECT_TRUE(r.source->IsPlaying());
    // The music is paused again so that the next track begins from a paused source; starting it
    // must both play and clear the pause.
    r.music->SetBGMusic(false);
    r.music->PlayBGMusic(false);
    EXPECT_TRUE(r.source->IsPlaying());
    EXPECT_FALSE(r.source->IsPaused());
}

}  // namespace
