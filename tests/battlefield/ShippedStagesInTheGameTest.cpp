// Every stage of the shipped level file, built in the game's own scene with its templates: the
// battlefield, the enemies and the pick-ups come up whole and a few seconds of the stage run
// without a complaint.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "battlefield/VarnGroundManager.h"
#include "combat/VarnEnemyManager.h"
#include "data/VarnLevel.h"
#include "data/VarnLevels.h"
#include "flow/VarnLevelManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/content/DataFolders.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefsStore.h"
#include "support/TestEngine.h"
#include "ui/VarnUIManager.h"

namespace varn {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(VARN_SOURCE_DIR) / "assets";

// A child marked for destruction may still be listed under its parent, so it is left out.
// Otherwise leftovers of the stage before could be added to the new stage's count.
size_t LiveChildren(const GameObject* parent) {
    size_t n = 0;
    for (const Transform* t : parent->transform.Children()) n += t->gameObject->MarkedForDestroy() ? 0 : 1;
    return n;
}

class ShippedStagesInTheGameTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        test::TestEngine().SetFolders({kAssets, {}});
        test::TestEngine().SetResources(std::make_unique<ResourceStore>(kAssets / "resources"));
        VarnLevels::Instance()->Clear();
        // Keeps warnings and errors as text, so a complaint anywhere in the run fails the test at
        // its end. The listener captures this fixture, which is why TearDown has to remove it
        // before the fixture goes.
        Log::SetListener([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) problems.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetListener({});
        VarnLevels::Instance()->Clear();
    }

    std::vector<std::string> problems;
};

TEST_P(ShippedStagesInTheGameTest, EveryStageOfTheMissionComesUpWholeAndRuns) {
    const int mission = GetParam();
    // The carriers are filled from the pick-up templates; until those are authored the stages
    // cannot be built whole.
    for (const int id : {90, 91, 92, 93}) {
        const std::string path = "PickUps/PickUp" + std::to_string(id);
        if (!std::filesystem::exists(kAssets / "resources" / (path + ResourceStore::PrefabExtension)))
            GTEST_SKIP() << path << " is not authored yet";
    }
    Scene scene;
    GameWorld::AddSystems(scene, nullptr);
    test::TestEngine().Resources().LoadScene(kAssets / "scenes/main.scene.json", scene);
    // The scene needs frames before VarnUIManager::Instance can be relied on. StartMission is
    // called through it, hence the fatal check.
    scene.RunFrames(2);
    ASSERT_TRUE(VarnUIManager::Instance);
    VarnUIManager::Instance->StartMission(mission);
    VarnLevelManager& levels = *VarnLevelManager::Instance();
    const VarnGroundManager& ground = *VarnGroundManager::Instance();
    ASSERT_TRUE(ground.obstacleParent && ground.sideObjsParent && ground.ExtraObjs);
    const GameObject* obstacles = ground.obstacleParent->gameObject;
    const GameObject* sideObjs = ground.sideObjsParent->gameObject;
    const GameObject* extras = ground.ExtraObjs->gameObject;
    for (int stage = 0; stage < 5; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        // StartMission has already brought up stage 0. Later stages set LevelSubIndex before
        // StartLevel, and FileIndex is read after both so that the record belongs to the stage now
        // standing.
        if (stage > 0) {
            levels.LevelSubIndex = stage;
            levels.StartLevel();
        }
        scene.RunFrames(3);
        const std::shared_ptr<VarnLevel> record = VarnLevels::Level(levels.FileIndex());
        EXPECT_EQ(LiveChildren(obstacles), record->GroundObjs().size());
        EXPECT_EQ(LiveChildren(sideObjs), record->SideObjs().size());
        // A lower bound, unlike the two exact counts above, since this parent may hold other
        // objects beside the pick-ups.
        EXPECT_GE(LiveChildren(extras), record->PickUps().size());
        // The fifth stage, index 4, has one enemy beyond its record: with 6 recorded enemies the
        // list must hold 7. The counts are taken before the long run, while the stage is still
        // fresh.
        const size_t boss = stage == 4 ? 1 : 0;
        EXPECT_EQ(VarnEnemyManager::Instance()->EnemyList.size(), record->Enemies().size() + boss);
        scene.RunSeconds(8);  // the briefing, and the machine-gun posts' first bursts
    }
    // The streamed message is evaluated just on failure, so front() is not reached with an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems.front();
}

INSTANTIATE_TEST_SUITE_P(Missions, ShippedStagesInTheGameTest, testing::Values(0, 1, 2));

}  // namespace
}  // namespace varn
