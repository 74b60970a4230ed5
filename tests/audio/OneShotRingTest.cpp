// The ring of one-shot players and the named effects that play through it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AudioWorld.h"
#include "audio/GameSoundPlayer.h"
#include "audio/LocalSoundPlayer.h"
#include "audio/SoundElement.h"
#include "audio/SoundManger.h"
#include "platform/core/GameObject.h"
#include "platform/core/MethodCall.h"

using namespace varn;
using namespace varn::test;

namespace {

// Puts a ring and the named effects on one object, starts them, and checks where the shots land. A
// call on the effects passes its clip to the ring, which moves curntIndx on by one, wraps at the
// number of players and plays on the source at that index, cutting off whatever sounded there. The
// tests read the result back through curntIndx, SourceAt and ClipAt. numPlayers and the clips have
// to be set before the first frame, in which the ring builds its players.
struct Ring {
    AudioWorld w;
    GameSoundPlayer* ring = nullptr;
    LocalSoundPlayer* effects = nullptr;

    explicit Ring(int numPlayers) {
        GameObject* o = w.scene.CreateObject("Sounds");
        ring = o->AddComponent<GameSoundPlayer>();
        ring->numPlayers = numPlayers;
        effects = o->AddComponent<LocalSoundPlayer>();
        effects->coinCollect = SilentClip("coin", 1.0);
        effects->ItemCollect = SilentClip("item", 1.0);
        effects->KnifeAttack = SilentClip("knife", 1.0);
        effects->buttonClick = SilentClip("click", 1.0);
        w.Frames(1);
    }
    // i must lie from 0 to numPlayers - 1, and a frame must have run, or there is no such entry to
    // read.
    AudioSource* SourceAt(int i) const { return ring->playerList[static_cast<size_t>(i)]->Source(); }
    std::string ClipAt(int i) const {
        const AudioSource* s = SourceAt(i);
        return s->clip ? s->clip->name : "";
    }
};

TEST(OneShotRing, BuildsOneChildSourcePerPlayerUnderItself) {
    Ring r(4);
    ASSERT_EQ(r.ring->playerList.size(), 4u);
    // The index moves before a shot is played, so starting from 0 sends the first shot to source
    // 1.
    EXPECT_EQ(r.ring->curntIndx, 0);
    for (const auto& element : r.ring->playerList) {
        ASSERT_TRUE(element);
        EXPECT_EQ(element->GetTransform()->Parent(), r.ring->GetTransform());
        EXPECT_EQ(element->Source()->bus, AudioBus::Effects);
        EXPECT_FALSE(element->Source()->IsPlaying());
    }
}

TEST(OneShotRing, FiveQuickOneShotsUseSourcesOneTwoThreeZeroOne) {
    Ring r(4);
    std::vector<int> used;
    const std::vector<std::function<void()>> plays = {
        [&] { r.effects->PlayCoinCollectSound(); }, [&] { r.effects->PlayItemCollectSound(); },
        [&] { r.effects->PlayKnifeAttackSound(); }, [&] { r.effects->PlayButtonClickSound(); },
        [&] { r.effects->PlayKnifeAttackSound(); }};
    for (const auto& play : plays) {
        if (!used.empty()) r.w.Frames(1);
        play();
        used.push_back(r.ring->curntIndx);
    }
    EXPECT_EQ(used, (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_EQ(r.ClipAt(1), "knife") << "the fifth took the first one's source";
    EXPECT_NEAR(r.SourceAt(1)->Time(), 0, 1e-9) << "and cut the coin off, starting anew";
    EXPECT_EQ(r.ClipAt(2), "item");
    EXPECT_EQ(r.ClipAt(3), "knife");
    EXPECT_EQ(r.ClipAt(0), "click");
    // The item was the second shot and three frames came after it, so at 60 frames a second it is
    // 0.05 s into its one-second clip.
    EXPECT_NEAR(r.SourceAt(2)->Time(), 3.0 / 60, 1e-6) << "the others sound on";
    EXPECT_EQ(r.w.Sounding(), 4u) << "never more voices than players";
}

TEST(OneShotRing, TheNextOneShotAlwaysTakesTheSourceUsedLongestAgo) {
    Ring r(3);
    std::vector<int> order;
    // No frame runs in the loop, so all earlier clips are still at their start; from the fourth
    // shot on, the ring has to take a source that is in use, and the count stays at three.
    for (int i = 0; i < 9; ++i) {
        r.effects->PlayCoinCollectSound();
        order.push_back(r.ring->curntIndx);
        EXPECT_LE(r.w.Sounding(), 3u);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1, 2, 0, 1, 2, 0}));
}

TEST(OneShotRing, AOneShotThatRanOutLeavesItsSourceFree) {
    Ring r(4);
    r.effects->PlayCoinCollectSound();
    r.w.Seconds(1.2);  // the one-second clip has ended
    EXPECT_EQ(r.w.Sounding(), 0u);
    r.effects->PlayItemCollectSound();
    EXPECT_EQ(r.ring->curntIndx, 2) << "the ring moves on whether or not the last one still sounds";
    EXPECT_EQ(r.w.Sounding(), 1u);
}

TEST(OneShotRing, EachNamedEffectHandsItsOwnClipToTheRing) {
    struct Case {
        const char* name;
        void (LocalSoundPlayer::*play)();
        const char* clip;
    };
    const Case cases[] = {{"item", &LocalSoundPlayer::PlayItemCollectSound, "item"},
                          {"coin", &LocalSoundPlayer::PlayCoinCollectSound, "coin"},
                          {"knife", &LocalSoundPlayer::PlayKnifeAttackSound, "knife"},
                          {"button", &LocalSoundPlayer::PlayButtonClickSound, "click"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new ring for each case puts its shot on source 1 again.
        Ring r(4);
        (r.effects->*c.play)();
        EXPECT_EQ(r.ClipAt(1), c.clip);
        EXPECT_TRUE(r.SourceAt(1)->IsPlaying());
    }
}

TEST(OneShotRing, AButtonCanPlayTheClickByName) {
    Ring r(2);
    // The name is looked up as text, so a renamed method would still compile here and fail at run
    // time.
    ASSERT_TRUE(MethodCall::Invoke(*r.effects, "PlayButtonClickSound"));
    EXPECT_EQ(r.ClipAt(1), "click");
}

TEST(OneShotRing, AnUnsetClipIsReportedOnceAndCutsNothingOff) {
    Ring r(2);
    r.effects->PlayCoinCollectSound();
    r.effects->KnifeAttack = nullptr;
    r.effects->PlayKnifeAttackSound();
    r.effects->PlayKnifeAttackSound();
    // Still 1, not 3: a missing clip is refused before the index moves, so the coin on source 1
    // keeps sounding.
    EXPECT_EQ(r.ring->curntIndx, 1);
    EXPECT_TRUE(r.SourceAt(1)->IsPlaying());
    ASSERT_EQ(r.w.errors.size(), 1u);
    EXPECT_NE(r.w.errors[0].find("KnifeAttack has no clip"), std::string::npos) << r.w.errors[0];
}

TEST(OneShotRing, ARingOfNoPlayersIsReportedAndSilent) {
    Ring r(0);
    r.effects->PlayCoinCollectSound();
    EXPECT_EQ(r.w.Sounding(), 0u);
    ASSERT_EQ(r.w.errors.size(), 1u);
    EXPECT_NE(r.w.errors[0].find("numPlayers is 0"), std::string::npos) << r.w.errors[0];
}

TEST(OneShotRing, WithoutARingTheNamedEffectsAreSilent) {
    AudioWorld w;
    auto* effects = w.scene.CreateObject("Sounds")->AddComponent<LocalSoundPlayer>();
    effects->coinCollect = SilentClip("coin");
    w.Frames(1);
    // An absent ring is accepted without an error, unlike a ring of no players.
    effects->PlayCoinCollectSound();
    EXPECT_EQ(w.Sounding(), 0u);
    EXPECT_TRUE(w.errors.empty());
}

TEST(OneShotRing, TheRingsSourcesTakeTheEffectsVolume) {
    AudioWorld w;
    GameObject* music = w.scene.CreateObject("Music");
    music->AddComponent<AudioSource>();
    music->AddComponent<SoundManger>()->SFXVolume = 0.25f;
    auto* ring = w.scene.CreateObject("Sounds")->AddComponent<GameSoundPlayer>();
    ring->numPlayers = 3;
    // The players come into being as the ring starts, so the second frame leaves room for their
    // own start, where the volume is applied.
    w.Frames(2);
    for (const auto& element : ring->playerList) EXPECT_FLOAT_EQ(element->Source()->Volume(), 0.25f);
}

}  // namespace
