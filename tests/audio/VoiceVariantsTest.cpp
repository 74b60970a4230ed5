// Which clip a soldier's and the general's voices choose, and how often the general shouts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AudioWorld.h"
#include "audio/BattleSound.h"
#include "audio/GeneralSounds.h"
#include "combat/Destructable.h"
#include "platform/core/GameObject.h"

using namespace varn;
using namespace varn::test;

namespace {

// Draws voice clips many times and counts which names are heard. Named numbers its clips from 1,
// and ExpectUniformOver looks for the same names, so prefix and count must agree between the two.
// A soldier's hit sound is set off by damage to his Destructable, while the other voices are
// called directly. The counting tests read the clip through Playing straight after the call,
// without a frame between.
SoundElement::Clips Named(const std::string& prefix, int count) {
    SoundElement::Clips clips;
    for (int i = 1; i <= count; ++i) clips.push_back(SilentClip(prefix + std::to_string(i)));
    return clips;
}

// Silence gives an empty name, which the counting tests would see as an extra key.
std::string Playing(SoundElement& element) {
    AudioSource* s = element.Source();
    return s->IsPlaying() && s->clip ? s->clip->name : "";
}

struct Soldier {
    AudioWorld w;
    Destructable* health = nullptr;
    BattleSound* voice = nullptr;
    Soldier() {
        GameObject* o = w.scene.CreateObject("Soldier");
        health = o->AddComponent<Destructable>();
        // Enough to outlast the 800 single-point hits of the longest test.
        health->hitPoints = 1e9f;
        voice = o->AddComponent<BattleSound>();
        voice->HitSounds = Named("hit", 4);
        voice->DieSounds = Named("die", 4);
        w.Frames(1);
    }
};

// Every clip of a list is chosen, none outside it, each about as often as the others.
void ExpectUniformOver(const std::map<std::string, int>& seen, const std::string& prefix, int count,
                       int draws) {
    EXPECT_EQ(seen.size(), static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        const std::string name = prefix + std::to_string(i);
        SCOPED_TRACE(name);
        // at would throw for a missing name, so this leaves the helper first.
        ASSERT_TRUE(seen.count(name));
        // The divisions are in whole numbers: 800 draws over 4 clips expect 200 each, give or take
        // 50.
        EXPECT_NEAR(seen.at(name), draws / count, draws / count / 4);
    }
}

TEST(BattleSound, EveryHitSoundsOneOfTheHitClipsEvenly) {
    Soldier s;
    std::map<std::string, int> seen;
    constexpr int kHits = 800;
    for (int i = 0; i < kHits; ++i) {
        s.health->TakeDamage(1);
        ++seen[Playing(*s.voice)];
    }
    ExpectUniformOver(seen, "hit", 4, kHits);
}

TEST(BattleSound, TheLandingSoundsOneOfTheDeathClipsEvenly) {
    Soldier s;
    std::map<std::string, int> seen;
    constexpr int kLandings = 800;
    for (int i = 0; i < kLandings; ++i) {
        s.voice->PlayDieSound();
        ++seen[Playing(*s.voice)];
    }
    ExpectUniformOver(seen, "die", 4, kLandings);
}

TEST(BattleSound, TheKillingHitSoundsAHitClipNotADeathClip) {
    Soldier s;
    s.health->hitPoints = 10;
    s.health->TakeDamage(25);
    ASSERT_FALSE(s.health->IsAlive());
    EXPECT_EQ(Playing(*s.voice).substr(0, 3), "hit");
}

TEST(BattleSound, ANewHitCutsOffTheLastAndStartsFromTheBeginning) {
    Soldier s;
    s.health->TakeDamage(1);
    s.w.Frames(6);
    ASSERT_GT(s.voice->Source()->Time(), 0.05);
    s.health->TakeDamage(1);
    EXPECT_NEAR(s.voice->Source()->Time(), 0, 1e-9);
    EXPECT_EQ(s.w.Sounding(), 1u);
}

TEST(BattleSound, WithoutAHealthComponentItIsReported) {
    AudioWorld w;
    // No frame is run, so the report comes as the component is added; the Destructable has to be
    // on the object before it, as in Soldier.
    w.scene.CreateObject("Crate")->AddComponent<BattleSound>();
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find("no Destructable"), std::string::npos) << w.errors[0];
}

TEST(BattleSound, AnEmptyListIsReportedAndStaysSilent) {
    Soldier s;
    s.voice->DieSounds.clear();
    s.voice->PlayDieSound();
    EXPECT_EQ(s.w.Sounding(), 0u);
    ASSERT_EQ(s.w.errors.size(), 1u);
    EXPECT_NE(s.w.errors[0].find("DieSounds is empty"), std::string::npos) << s.w.errors[0];
}

struct General {
    AudioWorld w;
    GeneralSounds* voice = nullptr;
    General() {
        voice = w.scene.CreateObject("ArmyGen")->AddComponent<GeneralSounds>();
        voice->FireSounds = Named("fire", 3);
        voice->RunSounds = Named("run", 3);
        voice->EscapeSounds = Named("escape", 3);
        w.Frames(1);
    }
};

TEST(GeneralSounds, AboutHalfOfHisShotsAreShoutedEachShoutOfTheFireList) {
    General g;
    std::map<std::string, int> seen;
    int shouts = 0;
    constexpr int kShots = 1200;
    for (int i = 0; i < kShots; ++i) {
        // A shot without a shout leaves the last one sounding, so without the stop it would be
        // counted again.
        g.voice->StopSound();
        g.voice->PlayFireNowSound();
        const std::string clip = Playing(*g.voice);
        if (clip.empty()) continue;
        ++shouts;
        ++seen[clip];
    }
    // Of 1200 shots 600 shouts are expected, with 60 either way allowed.
    EXPECT_NEAR(shouts, kShots / 2, kShots / 20);
    ExpectUniformOver(seen, "fire", 3, shouts);
}

TEST(GeneralSounds, AShotNotShoutedLeavesTheLastShoutSounding) {
    General g;
    int kept = 0;
    for (int i = 0; i < 40; ++i) {
        g.voice->PlayFireNowSound();
        g.w.Frames(1);
        const double before = g.voice->Source()->Time();
        g.voice->PlayFireNowSound();
        // A new shout would be back at 0, so a time above 0 means the second shot was quiet and
        // the earlier shout must be where it was.
        if (g.voice->Source()->Time() > 0) {
            EXPECT_NEAR(g.voice->Source()->Time(), before, 1e-9);
            ++kept;
        }
    }
    // The check above is conditional; this makes sure it ran at least once.
    EXPECT_GT(kept, 0);
}

TEST(GeneralSounds, RunAndEscapeAlwaysSpeakFromTheirOwnLists) {
    struct Case {
        const char* prefix;
        void (GeneralSounds::*play)();
    };
    for (const Case& c :
         {Case{"run", &GeneralSounds::PlayRunSound}, Case{"escape", &GeneralSounds::PlayEscapeSound}}) {
        SCOPED_TRACE(c.prefix);
        General g;
        std::map<std::string, int> seen;
        constexpr int kCalls = 600;
        for (int i = 0; i < kCalls; ++i) {
            (g.voice->*c.play)();
            ++seen[Playing(*g.voice)];
        }
        ExpectUniformOver(seen, c.prefix, 3, kCalls);
    }
}

TEST(GeneralSounds, TheSameSeedGivesTheSameShouts) {
    const auto shouts = [] {
        // A new scene for each run starts the random draws over; one shared general would go on
        // from where the first run ended.
        General g;
        std::string heard;
        for (int i = 0; i < 30; ++i) {
            g.voice->StopSound();
            g.voice->PlayFireNowSound();
            // A quiet shot adds a bare comma, so the text records which shots were silent as well
            // as which clips were heard.
            heard += Playing(*g.voice) + ",";
        }
        return heard;
    };
    EXPECT_EQ(shouts(), shouts());
}

}  // namespace
