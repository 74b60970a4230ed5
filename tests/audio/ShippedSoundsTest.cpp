// The game's own scene and templates: the music, the one-shot ring and its effects, the gate, the
// voices and the guns are wired to clips, and a fight at its loudest does not clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "audio/BattleSound.h"
#include "audio/GameSoundPlayer.h"
#include "audio/GeneralSounds.h"
#include "audio/GunSound.h"
#include "audio/LocalSoundPlayer.h"
#include "audio/SoundElement.h"
#include "audio/SoundManger.h"
#include "combat/Destructable.h"
#include "combat/Gun.h"
#include "combat/GunHandler.h"
#include "combat/VarnPlayer.h"
#include "flow/VarnLevelExitGate.h"
#include "flow/VarnLevelManager.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioClipStore.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefsStore.h"
#include "support/StageFolders.h"
#include "support/TestEngine.h"
#include "ui/VarnUIManager.h"

using namespace varn;

namespace {

// The ring size the loudest-fight check of the shipped clips allows for.
constexpr int kLoudestRingChecked = 8;

struct GameScene {
    Scene scene;
    std::vector<std::string> problems;

    GameScene() {
        Log::SetListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) problems.emplace_back(line);
        });
        GameWorld::AddSystems(scene, nullptr);
        test::TestEngine().Resources().LoadScene(GameWorld::MainSceneFile(test::TestEngine()), scene);
        scene.RunFrames(1);
    }
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;
    ~GameScene() { Log::SetListener({}); }
};

std::string ClipName(const AudioSource* source) {
    return source && source->clip ? source->clip->name : "";
}

TEST(ShippedSounds, TheSceneOpensOnTheLoopingMenuTrack) {
    GameScene g;
    ASSERT_NE(SoundManger::Instance(), nullptr);
    const AudioSource* music = SoundManger::Instance()->MusicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(ClipName(music), "Audio/Music/Menu");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    EXPECT_EQ(music->bus, AudioBus::Music);
    ASSERT_TRUE(SoundManger::Instance()->bgPlayMusic);
    EXPECT_EQ(SoundManger::Instance()->bgPlayMusic->name, "Audio/Music/Battle");
    EXPECT_TRUE(g.problems.empty()) << g.problems.front();
}

// A mission in the game's scene: the battle track while it is fought, the menu track from its
// beginning once the mission is left.
TEST(ShippedSounds, LeavingAMissionSwitchesFromTheBattleTrackToTheMenuTrack) {
    const varn::test::StageFolders stages("stage", true);
    GameScene g;
    VarnUIManager::Instance->StartMission(0);
    g.scene.RunFrames(2);
    SoundManger* music = SoundManger::Instance();
    music->PlayBGMusic(false);  // as the briefing map closes
    AudioSource* source = music->MusicSource();
    EXPECT_EQ(ClipName(source), "Audio/Music/Battle");
    g.scene.RunSeconds(1);
    VarnLevelManager::Instance()->EndLevel(false);
    EXPECT_EQ(ClipName(source), "Audio/Music/Menu");
    EXPECT_NEAR(source->Time(), 0, 1e-9);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(g.problems.empty()) << g.problems.front();
}

TEST(ShippedSounds, TheRingAndEveryNamedEffectHaveTheirClips) {
    GameScene g;
    const GameSoundPlayer* ring = GameSoundPlayer::Instance();
    ASSERT_NE(ring, nullptr);
    EXPECT_GE(ring->numPlayers, 1);
    EXPECT_LE(ring->numPlayers, kLoudestRingChecked);
    EXPECT_EQ(ring->playerList.size(), static_cast<size_t>(ring->numPlayers));
    const LocalSoundPlayer* effects = LocalSoundPlayer::Instance();
    ASSERT_NE(effects, nullptr);
    for (const auto& clip :
         {effects->coinCollect, effects->ItemCollect, effects->KnifeAttack, effects->buttonClick}) {
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->loop) << clip->name;
    }
}

TEST(ShippedSounds, TheGateSoundsWhenItOpens) {
    GameScene g;
    VarnLevelExitGate* gate = VarnLevelExitGate::Instance();
    ASSERT_NE(gate, nullptr);
    const AudioSource* source = gate->GetGameObject()->GetComponent<AudioSource>();
    gate->SetExitGate(false);
    EXPECT_FALSE(source->IsPlaying());
    gate->SetExitGate(true);
    EXPECT_EQ(ClipName(source), "Audio/World/GateOpen");
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(source->Loop());
}

TEST(ShippedSounds, TheGeneralsVoiceHasEveryList) {
    GameScene g;
    const GeneralSounds* voice = g.scene.FindObjectOfType<GeneralSounds>(true);
    ASSERT_NE(voice, nullptr);
    EXPECT_FALSE(voice->FireSounds.empty());
    EXPECT_FALSE(voice->RunSounds.empty());
    EXPECT_FALSE(voice->EscapeSounds.empty());
}

// Every voice in the templates has clips to choose from; every gun sounds as its family should: a
// single-shot gun restarts a clip that does not loop; only the player's automatic guns loop, since
// only the player silences his gun.
TEST(ShippedSounds, EveryTemplatesVoiceAndGunIsWiredToClips) {
    AudioClipStore::AddLoaderTo(test::TestEngine().Resources());
    int guns = 0, voices = 0;
    ResourceStore& store = test::TestEngine().Resources();
    for (const std::string& path : store.ListFolder("", {ResourceStore::PrefabExtension})) {
        SCOPED_TRACE(path);
        GameObject* t = store.Load<GameObject>(path);
        ASSERT_NE(t, nullptr);
        const bool playersGun = path.starts_with("Guns/") || path.starts_with("Player/");
        std::vector<SoundElement*> elements;
        t->GetComponentsInChildren<SoundElement>(elements, true);
        for (SoundElement* e : elements) {
            const std::string where = e->GetGameObject()->Path();
            const AudioSource* source = e->GetGameObject()->GetComponent<AudioSource>();
            ASSERT_NE(source, nullptr) << where << ": a sound element without its source";
            if (auto* battle = dynamic_cast<BattleSound*>(e)) {
                ++voices;
                EXPECT_FALSE(battle->HitSounds.empty()) << where;
                EXPECT_FALSE(battle->DieSounds.empty()) << where;
                EXPECT_NE(e->GetGameObject()->GetComponent<Destructable>(), nullptr) << where;
            }
            if (auto* general = dynamic_cast<GeneralSounds*>(e)) {
                ++voices;
                EXPECT_FALSE(general->FireSounds.empty()) << where;
                EXPECT_FALSE(general->RunSounds.empty()) << where;
                EXPECT_FALSE(general->EscapeSounds.empty()) << where;
            }
            const Gun* gun = e->GetGameObject()->GetComponent<Gun>();
            if (!gun) continue;
            ++guns;
            ASSERT_TRUE(source->clip) << where;
            // A gun's family is read from a name of "Gun" and two digits; the machine-gun post has none.
            const bool singleShot = e->GetGameObject()->name.starts_with("Gun") && gun->Index() == 0;
            if (singleShot || !playersGun) {
                EXPECT_FALSE(source->Loop()) << where;
            } else {
                EXPECT_EQ(source->Loop(), source->clip->loop) << where;
            }
        }
    }
    EXPECT_GT(guns, 0);
    EXPECT_GT(voices, 0);
}

// Sums what every source of the scene would play over the next second, as the mixer does.
float PeakOfTheNextSecond(Scene& scene) {
    const AudioBuses& buses = AudioBuses::Of(scene);
    float peak = 0;
    for (int64_t f = 0; f < AudioClip::kSampleRate; ++f) {
        for (int c = 0; c < 2; ++c) {
            float sum = 0;
            for (const AudioSource* s : buses.Sources()) {
                if (!s->IsPlaying() || !s->clip) continue;
                const AudioClip& clip = *s->clip;
                int64_t at = clip.FrameAt(s->Time()) + f;
                if (at >= clip.Frames()) {
                    if (!s->Loop()) continue;
                    at %= clip.Frames();
                }
                sum += clip.Sample(at, c) * s->Volume() *
                       buses.Volume(s->bus);  // a mono clip gives its one channel
            }
            peak = std::max(peak, std::fabs(sum));
        }
    }
    return peak;
}

// The loudest moment the ring can make: full of its loudest effect in quick succession, over the
// battle music at its loudest point and two of the player's automatic guns.
TEST(ShippedSounds, AFullRingInTheLoudestFightDoesNotClip) {
    GameScene g;
    SoundManger* music = SoundManger::Instance();
    music->PlayBGMusic(false);
    AudioSource* track = music->MusicSource();
    int64_t loudest = 0;
    for (int64_t f = 0; f < track->clip->Frames(); ++f) {
        if (std::fabs(track->clip->Sample(f, 0)) > std::fabs(track->clip->Sample(loudest, 0))) loudest = f;
    }
    track->SetTime(std::max(0.0, static_cast<double>(loudest) / AudioClip::kSampleRate - 0.5));
    for (const char* id : {"Guns/Gun15", "Guns/Gun21"}) {
        GameObject* gun = g.scene.Instantiate(*test::TestEngine().Resources().Load<GameObject>(id));
        g.scene.RunFrames(1);
        gun->GetComponent<GunSound>()->PlayLoopSound();
    }
    LocalSoundPlayer* effects = LocalSoundPlayer::Instance();
    const std::pair<std::shared_ptr<const AudioClip>, void (LocalSoundPlayer::*)()> kinds[] = {
        {effects->coinCollect, &LocalSoundPlayer::PlayCoinCollectSound},
        {effects->ItemCollect, &LocalSoundPlayer::PlayItemCollectSound},
        {effects->KnifeAttack, &LocalSoundPlayer::PlayKnifeAttackSound},
        {effects->buttonClick, &LocalSoundPlayer::PlayButtonClickSound}};
    const auto loudestKind =
        std::max_element(std::begin(kinds), std::end(kinds),
                         [](const auto& a, const auto& b) { return a.first->Peak() < b.first->Peak(); });
    for (int i = 0; i < GameSoundPlayer::Instance()->numPlayers; ++i) {
        (effects->*(loudestKind->second))();
        g.scene.RunSeconds(1.0 / 25);
    }
    const float peak = PeakOfTheNextSecond(g.scene);
    EXPECT_GT(peak, 0.05f) << "the fight is heard";
    EXPECT_LT(peak, 1.0f);
    std::cout << "full ring over the loudest music and two guns: peak " << peak << "\n";
}

// A player who turns passive (a stage's start) or dies leaves neither his gun nor his footsteps
// sounding, though he no longer stands or runs, which is where they are stopped otherwise.
TEST(ShippedSounds, APassiveOrDeadPlayerFallsSilent) {
    for (const bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "dies" : "turns passive");
        GameScene g;
        GameObject* p =
            g.scene.Instantiate(*test::TestEngine().Resources().Load<GameObject>("Player/VarnPlayer"));
        g.scene.RunFrames(1);
        auto* player = p->GetComponent<VarnPlayer>();
        player->SetPlayerPassive(false);
        ASSERT_TRUE(player->gunHandler && player->gunHandler->currentGun && player->walkSound);
        SoundElement* gunSound = player->gunHandler->currentGun->gunSound.Get();
        ASSERT_NE(gunSound, nullptr);
        gunSound->PlayLoopSound();
        player->walkSound->PlayLoopSound();
        ASSERT_TRUE(gunSound->Source()->IsPlaying());
        if (dies) {
            player->playerHealth->TakeDamage(1e6f);
        } else {
            player->SetPlayerPassive(true);
        }
        EXPECT_FALSE(gunSound->Source()->IsPlaying());
        EXPECT_FALSE(player->walkSound->Source()->IsPlaying());
    }
}

}  // namespace
