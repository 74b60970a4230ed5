/*
 * Runs the real main scene file without a window: it loads the scene into a Scene with the game's
 * systems, steps a few frames and looks at the managers through their Instance accessors. The
 * tests cover a normal start, pooled effects, level files with records that cannot be built, and
 * saves that cannot be written. In each, the systems are added before the scene is loaded, and the
 * stage records or data folder are set up before that. The engine, the log listener and the level
 * records are shared between tests, so a test that changes them has to mind the order in which it
 * puts them back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameWorld.h"
#include "battlefield/VarnGroundManager.h"
#include "combat/VarnPlayer.h"
#include "data/ObjectPoolManager.h"
#include "data/VarnLevels.h"
#include "flow/GameManager.h"
#include "flow/VarnLevelExitGate.h"
#include "flow/VarnLevelManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefsStore.h"
#include "support/ReadOnlyStore.h"
#include "support/StageFolders.h"
#include "support/TestEngine.h"
#include "ui/MessagePanelUI.h"
#include "ui/VarnUIManager.h"

using namespace varn;

namespace {

// The game's own scene file loads, every manager in it registers, the game starts on it and a
// mission's first stage opens.
TEST(MainScene, LoadsStartsAtTheHomeScreenAndOpensAMission) {
    const varn::test::StageFolders stages("stage", true);  // stage records that need no templates
    std::vector<std::string> problems;
    Log::SetListener([&problems](LogLevel level, std::string_view line) {
        // Warnings count as problems too, so the scene has to load and start with nothing but Info
        // lines.
        if (level != LogLevel::Info) problems.emplace_back(line);
    });
    Scene scene;
    GameWorld::AddSystems(scene, nullptr);
    test::TestEngine().Resources().LoadScene(std::string(VARN_SOURCE_DIR) + "/assets/scenes/main.scene.json",
                                             scene);
    scene.RunFrames(2);
    // Sampled now because starting the mission changes the screens; it is checked with the rest
    // further down.
    const bool homeShown = VarnUIManager::Instance && VarnUIManager::Instance->homeScreenObj->ActiveSelf();
    VarnUIManager::Instance->StartMission(0);
    scene.RunFrames(2);
    // Cleared before the assertions: a failing ASSERT returns from the test at once, and the
    // listener refers to the local vector.
    Log::SetListener({});
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_NE(GameManager::Instance(), nullptr);
    ASSERT_NE(VarnLevelManager::Instance(), nullptr);
    ASSERT_NE(VarnGroundManager::Instance(), nullptr);
    ASSERT_NE(VarnLevelExitGate::Instance(), nullptr);
    ASSERT_TRUE(ObjectPoolManager::Instance);
    ASSERT_TRUE(VarnUIManager::Instance);
    // Set by the game manager's start, not by the test.
    EXPECT_EQ(scene.time.targetFrameRate, 60);
    EXPECT_TRUE(homeShown);
    EXPECT_FALSE(VarnUIManager::Instance->scrollObj->ActiveSelf());
    ASSERT_NE(VarnPlayer::Instance(), nullptr);
    EXPECT_EQ(VarnPlayer::Instance()->GetTransform()->Position(), (Vector3{0, 0, 3}));
    EXPECT_FALSE(VarnLevelExitGate::Instance()->openGateSprite->ActiveSelf());
    EXPECT_NE(VarnLevelManager::Instance()->playerPrefab.Get(), nullptr);
    EXPECT_EQ(VarnGroundManager::Instance()->GetGroundPos(0, 0, true), (Vector3{-9.5f, 0, 0.5f}));
}

// The scene's pooled effects free themselves when their particles have died, and are reused.
TEST(MainScene, PooledEffectsFreeThemselvesWhenTheirParticlesDie) {
    const varn::test::StageFolders stages("stage", true);
    Scene scene;
    GameWorld::AddSystems(scene, nullptr);
    test::TestEngine().Resources().LoadScene(std::string(VARN_SOURCE_DIR) + "/assets/scenes/main.scene.json",
                                             scene);
    scene.RunFrames(1);
    ASSERT_TRUE(ObjectPoolManager::Instance);
    ObjectPoolManager& pool = *ObjectPoolManager::Instance;
    for (const char* tag : {"blood", "dustPuff", "pickUpEffect"}) {
        SCOPED_TRACE(tag);
        GameObject* effect = pool.SpawnFromPool(tag, {0, 0, 5}, Quaternion::Identity());
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->ActiveSelf());
        // Two seconds are enough for the particles of all three effects to die; nothing in the
        // test hands the effect back to the pool.
        scene.RunSeconds(2);
        EXPECT_FALSE(effect->ActiveSelf());
        // The same pointer comes back, so the freed object was used again rather than another one
        // taken.
        EXPECT_EQ(pool.SpawnFromPool(tag, {1, 0, 5}, Quaternion::Identity()), effect);
    }
}

// A level file in the data folder whose record for a later stage cannot be built: the player gets
// the error panel over an ended mission, and its button leads home.
struct BrokenStage {
    const char* what;
    int keep;             // records of the good file kept
    nlohmann::json swap;  // null, or what replaces the element at position swapAt
    int swapAt;
    // Together they give the record number, mission * 5 + stage, that the logged error has to
    // name.
    int mission, stage;  // the stage that cannot be built
};

TEST(MainScene, AStageThatCannotBeBuiltShowsTheErrorPanelAndLeadsHome) {
    // Keeping 14 records leaves 0 to 13, so mission 2, stage 4 (record 14) is missing. Keeping one
    // leaves only record 0, so mission 0 fails at stage 1. The last case keeps all fifteen
    // elements but puts the number 7 at position 3, and still expects the failure at record 14.
    const BrokenStage cases[] = {
        {"one record short", 14, nullptr, 0, 2, 4},
        {"only the first stage", 1, nullptr, 0, 0, 1},
        {"a record that is not an object", 15, 7, 3, 2, 4},
    };
    const std::filesystem::path source(VARN_SOURCE_DIR);
    std::ifstream in(source / "tests/fixtures/stage/assets/packaged/VarnLevels.json");
    const nlohmann::json good = nlohmann::json::parse(in);
    const std::filesystem::path data = *DataFolders::MakeTemporary("varn-broken-stage");
    test::TestEngine().SetFolders({source / "assets", data});
    // Made after SetFolders, because the new store is given the resource path of the folders just
    // set.
    test::TestEngine().SetResources(
        std::make_unique<ResourceStore>(test::TestEngine().Folders().Resources()));
    std::vector<std::string> errors;
    Log::SetListener([&errors](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    {
        // The inner block destroys the scene before the listener is cleared, the data folder
        // deleted and the level records dropped.
        Scene scene;
        GameWorld::AddSystems(scene, nullptr);
        test::TestEngine().Resources().LoadScene((source / "assets/scenes/main.scene.json").string(), scene);
        scene.RunFrames(2);
        VarnLevelManager& levels = *VarnLevelManager::Instance();
        MessagePanelUI* panel = MessagePanelUI::Instance();
        ASSERT_NE(panel, nullptr);
        for (const BrokenStage& c : cases) {
            SCOPED_TRACE(c.what);
            nlohmann::json file = good;
            // With keep at 15 the erased range is empty and the whole list stays.
            file["VarnLevels"].erase(file["VarnLevels"].begin() + c.keep, file["VarnLevels"].end());
            if (!c.swap.is_null()) file["VarnLevels"][c.swapAt] = c.swap;
            // The stream is a temporary, so it is closed at the end of this statement and the file
            // is complete before the game reads it.
            std::ofstream(data / "VarnLevels.json") << file.dump();
            // Drops the records held from the previous case, so the next stage start reads the
            // file just written.
            VarnLevels::Instance()->Clear();
            // Emptied for each case, so that errors.back() below belongs to this one.
            errors.clear();

            // Opens stage 0 first, which each of the three files can still supply; the broken
            // stage is then entered from a running mission.
            VarnUIManager::Instance->StartMission(c.mission);
            scene.RunFrames(2);
            if (c.stage > 0) {  // as the gate's level-end fade goes on to the next stage
                levels.LevelSubIndex = c.stage;
                levels.StartLevel();
                scene.RunFrames(2);
            }
            EXPECT_TRUE(panel->Shown());
            EXPECT_EQ(panel->headingText->text, MessagePanelUI::ErrorHeading);
            // The failure ends the mission by itself: the game is no longer live and the player is
            // gone before the button is pressed.
            EXPECT_FALSE(GameManager::Instance()->GameLive());
            EXPECT_EQ(VarnPlayer::Instance(), nullptr);
            ASSERT_FALSE(errors.empty());
            const std::string record = "record " + std::to_string(c.mission * 5 + c.stage);
            EXPECT_NE(errors.back().find(record + " of " + (data / "VarnLevels.json").string()),
                      std::string::npos)
                << errors.back();

            panel->OnButtonPressed();
            scene.RunFrames(1);
            EXPECT_FALSE(panel->Shown());
            EXPECT_TRUE(VarnUIManager::Instance->homeScreenObj->ActiveSelf());
            // The backdrop behind the panel must stop catching input, or the home screen under it
            // could not be used.
            EXPECT_FALSE(VarnUIManager::Instance->uiBackSimple->raycastTarget);
        }
    }
    Log::SetListener({});
    std::filesystem::remove_all(data);
    // The shared records came from the folder just deleted; clearing them keeps them out of later
    // tests.
    VarnLevels::Instance()->Clear();
}

// Saves that cannot be written: what they hold is shown, and the player is told once, at the menus.
TEST(MainScene, SavesThatCannotBeWrittenAreShownAndThePlayerToldOnce) {
    // A separate engine, so the coins and the blocked store do not touch the one other tests
    // share. It is declared first and so outlives the scene running on it.
    EngineContext engine;
    engine.Prefs().SetInt("CoinString", 123);
    engine.Prefs().SetInt("UnlockedLevels", 1);
    // Comes after the two SetInt calls, which still need a store that accepts writes.
    const varn::test::ReadOnlyStore readOnly(engine);
    const varn::test::StageFolders stages("stage", true);
    Scene scene(engine);
    GameWorld::AddSystems(scene, nullptr);
    // The scene runs on the local engine, but its file is loaded through the shared engine's
    // resources.
    test::TestEngine().Resources().LoadScene(std::string(VARN_SOURCE_DIR) + "/assets/scenes/main.scene.json",
                                             scene);
    scene.RunFrames(2);
    MessagePanelUI* panel = MessagePanelUI::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Shown());
    EXPECT_EQ(panel->headingText->text, MessagePanelUI::SaveHeading);
    EXPECT_EQ(VarnUIManager::Instance->CoinText->text, "123");
    EXPECT_EQ(GameManager::Instance()->Coins(), 123);
    EXPECT_EQ(VarnLevelManager::Instance()->UnlockedLevels(), 1);
    // Closing the panel uses up the one notice. The mission started and quit below brings the
    // player back to the menus, where a second notice would appear if it were not held back.
    panel->OnButtonPressed();
    scene.RunFrames(2);
    EXPECT_FALSE(panel->Shown());
    EXPECT_TRUE(VarnUIManager::Instance->homeScreenObj->ActiveSelf());
    VarnUIManager::Instance->StartMission(0);
    scene.RunFrames(3);
    GameManager::Instance()->EndGame(false);
    scene.RunFrames(3);
    EXPECT_FALSE(panel->Shown());  // once a run
}

}  // namespace
