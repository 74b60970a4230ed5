#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "battlefield/VarnGroundManager.h"
#include "combat/VarnPlayer.h"
#include "data/ObjectPoolManager.h"
#include "flow/GameManager.h"
#include "flow/VarnLevelExitGate.h"
#include "flow/VarnLevelManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefsStore.h"
#include "support/StageFolders.h"
#include "ui/VarnUIManager.h"

using namespace varn;

namespace {

// The game's own scene file loads, every manager in it registers, the game starts on it and a
// mission's first stage opens.
TEST(MainScene, LoadsStartsAtTheHomeScreenAndOpensAMission) {
    PrefsStore::SetMain(PrefsStore::OpenInMemory());
    const varn::test::StageFolders stages("stage", true);  // stage records that need no templates
    std::vector<std::string> problems;
    Log::SetListener([&problems](LogLevel level, std::string_view line) {
        if (level != LogLevel::Info) problems.emplace_back(line);
    });
    Scene scene;
    GameWorld::AddSystems(scene, nullptr);
    ResourceStore::Main().LoadScene(std::string(VARN_SOURCE_DIR) + "/assets/scenes/main.scene.json", scene);
    scene.RunFrames(2);
    const bool homeShown = VarnUIManager::Instance && VarnUIManager::Instance->homeScreenObj->ActiveSelf();
    VarnUIManager::Instance->StartMission(0);
    scene.RunFrames(2);
    Log::SetListener({});
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_NE(GameManager::Instance(), nullptr);
    ASSERT_NE(VarnLevelManager::Instance(), nullptr);
    ASSERT_NE(VarnGroundManager::Instance(), nullptr);
    ASSERT_NE(VarnLevelExitGate::Instance(), nullptr);
    ASSERT_TRUE(ObjectPoolManager::Instance);
    ASSERT_TRUE(VarnUIManager::Instance);
    EXPECT_EQ(scene.time.targetFrameRate, 60);
    EXPECT_TRUE(homeShown);
    EXPECT_FALSE(VarnUIManager::Instance->scrollObj->ActiveSelf());
    ASSERT_NE(VarnPlayer::Instance(), nullptr);
    EXPECT_EQ(VarnPlayer::Instance()->transform->Position(), (Vector3{0, 0, 3}));
    EXPECT_FALSE(VarnLevelExitGate::Instance()->openGateSprite->ActiveSelf());
    EXPECT_NE(VarnLevelManager::Instance()->playerPrefab.Get(), nullptr);
    EXPECT_EQ(VarnGroundManager::Instance()->GetGroundPos(0, 0, true), (Vector3{-9.5f, 0, 0.5f}));
}

// The scene's pooled effects free themselves when their particles have died, and are reused.
TEST(MainScene, PooledEffectsFreeThemselvesWhenTheirParticlesDie) {
    PrefsStore::SetMain(PrefsStore::OpenInMemory());
    const varn::test::StageFolders stages("stage", true);
    Scene scene;
    GameWorld::AddSystems(scene, nullptr);
    ResourceStore::Main().LoadScene(std::string(VARN_SOURCE_DIR) + "/assets/scenes/main.scene.json", scene);
    scene.RunFrames(1);
    ASSERT_TRUE(ObjectPoolManager::Instance);
    ObjectPoolManager& pool = *ObjectPoolManager::Instance;
    for (const char* tag : {"blood", "dustPuff", "pickUpEffect"}) {
        SCOPED_TRACE(tag);
        GameObject* effect = pool.SpawnFromPool(tag, {0, 0, 5}, Quaternion::Identity());
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->ActiveSelf());
        scene.RunSeconds(2);
        EXPECT_FALSE(effect->ActiveSelf());
        EXPECT_EQ(pool.SpawnFromPool(tag, {1, 0, 5}, Quaternion::Identity()), effect);
    }
}

}  // namespace
