// A gun's sound across a burst: single-shot guns restart it on every shot, automatic guns keep one
// rattle running across their shots, the shotgun sounds again once the last boom is over.
#include <gtest/gtest.h>

#include <string>

#include "AudioWorld.h"
#include "audio/GunSound.h"
#include "combat/Gun.h"
#include "platform/core/GameObject.h"

using namespace varn;
using namespace varn::test;

namespace {

struct GunRig {
    AudioWorld w;
    Gun* gun = nullptr;
    AudioSource* source = nullptr;

    GunRig(const std::string& name, double clipSeconds, bool loop) {
        GameObject* g = w.scene.CreateObject(name);
        source = g->AddComponent<AudioSource>();
        source->clip = SilentClip(name + " sound", clipSeconds);
        source->SetLoop(loop);
        g->AddComponent<GunSound>();
        gun = g->AddComponent<Gun>();
        w.Frames(1);
    }
    void Shoot() { gun->ShootTowardsLoc({0, 0, 10}, false); }

    // Shots `gap` seconds apart; how many of them started the sound from its beginning.
    int Burst(int shots, double gap) {
        int restarts = 0;
        for (int i = 0; i < shots; ++i) {
            const bool wasPlaying = source->IsPlaying();
            const double before = source->Time();
            Shoot();
            EXPECT_TRUE(source->IsPlaying());
            if (!wasPlaying || source->Time() < before) ++restarts;
            w.Seconds(gap);
        }
        return restarts;
    }
};

TEST(GunSound, TheGunFindsItsElementWhenEnabled) {
    GunRig r("Gun21", 0.3, true);
    ASSERT_TRUE(r.gun->gunSound);
    EXPECT_EQ(r.gun->gunSound->Source(), r.source);
}

TEST(GunSound, EachFamilyPlaysItsBurstAsItShould) {
    struct Case {
        const char* gun;
        double clip;   // seconds
        bool loop;     // the source's authored loop setting
        int restarts;  // of ten shots 0.1 s apart
    };
    const Case cases[] = {
        {"Gun05", 0.25, false, 10},  // a sidearm: every shot cracks anew
        {"Gun11", 0.3, true, 1},     // the automatics: one rattle for the whole burst
        {"Gun21", 0.3, true, 1},    {"Gun35", 0.3, true, 1},
        {"Gun41", 0.35, false, 3},  // the shotgun: boom and pump, again once it is over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        GunRig r(c.gun, c.clip, c.loop);
        EXPECT_EQ(r.Burst(10, 0.1), c.restarts);
        EXPECT_EQ(r.w.Sounding(), 1u) << "one voice per gun";
    }
}

TEST(GunSound, AnAutomaticGunsRattleRunsOnThroughTheEndOfItsLoop) {
    GunRig r("Gun31", 0.3, true);
    r.Shoot();
    r.w.Seconds(0.25);
    r.Shoot();
    r.w.Seconds(0.1);  // past the loop's end
    EXPECT_TRUE(r.source->IsPlaying());
    EXPECT_NEAR(r.source->Time(), 0.05, 0.02) << "round into its start, never cut";
}

TEST(GunSound, StoppingTheGunSoundEndsTheRattleAndTheNextShotStartsItAnew) {
    GunRig r("Gun21", 0.3, true);
    r.Burst(3, 0.1);
    r.gun->SetGunSound(false);
    EXPECT_FALSE(r.source->IsPlaying());
    EXPECT_EQ(r.w.Sounding(), 0u);
    r.gun->SetGunSound(true);
    EXPECT_FALSE(r.source->IsPlaying()) << "true does nothing";
    r.Shoot();
    EXPECT_TRUE(r.source->IsPlaying());
    EXPECT_NEAR(r.source->Time(), 0, 1e-9);
}

TEST(GunSound, AnAutomaticGunAuthoredWithoutLoopPlaysItsClipOncePerStart) {
    // An automatic gun whose source is authored without loop plays its clip once per start.
    GunRig r("Gun21", 0.3, false);
    r.Shoot();
    r.w.Seconds(0.5);
    EXPECT_FALSE(r.source->IsPlaying());
}

TEST(GunSound, PlayStartsTheElementOnlyWhenSilent) {
    GunRig r("Gun21", 0.3, true);
    auto* sound = r.gun->GetGameObject()->GetComponent<GunSound>();
    sound->Play();
    r.w.Frames(6);
    const double at = r.source->Time();
    sound->Play();
    EXPECT_NEAR(r.source->Time(), at, 1e-9);
    sound->PlaySound();
    EXPECT_NEAR(r.source->Time(), 0, 1e-9);
}

}  // namespace
