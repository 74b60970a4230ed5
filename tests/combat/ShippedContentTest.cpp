/*
 * Tests the game's real assets instead of hand-built templates: combat prefabs and animator
 * controllers must load, guns must carry their ids, and the main scene must be able to fight a
 * stage and play the war-cry. Where a test keeps a Problems object, log lines above plain
 * information are gathered while it runs, and a single one fails it at the end. The two scene
 * tests share an order: stage folders, physics, the scene, two frames, the mission start, two more
 * frames, and then the managers are looked up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "combat/Gun.h"
#include "combat/VarnEnemy.h"
#include "combat/VarnEnemyAnimator.h"
#include "combat/VarnEnemyManager.h"
#include "combat/VarnPlayer.h"
#include "data/ObjectPoolManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screen.h"
#include "platform/store/PrefsStore.h"
#include "support/StageFolders.h"
#include "support/TestEngine.h"
#include "ui/VarnUIManager.h"

using namespace varn;
namespace fs = std::filesystem;

namespace {

const std::string kResources = std::string(VARN_SOURCE_DIR) + "/assets/resources";

// The listener holds a pointer to this object, so it must stay in place while it listens. The
// destructor clears the listener rather than restoring an earlier one, so two of these must not
// overlap.
struct Problems {
    std::vector<std::string> lines;
    Problems() {
        Log::SetListener([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) lines.emplace_back(line);
        });
    }
    ~Problems() { Log::SetListener({}); }
    std::string First() const { return lines.empty() ? "" : lines.front(); }
};

// Searches subfolders too and returns paths relative to the resource root with forward slashes,
// such as Anim/Player.anim.json. The order is whatever the file system gives, and a missing folder
// throws, which fails the test.
std::vector<std::string> Files(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(kResources + "/" + folder)) {
        const std::string path = entry.path().generic_string();
        if (path.size() > suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.push_back(fs::relative(entry.path(), kResources).generic_string());
        }
    }
    return out;
}

TEST(ShippedContent, EveryCombatTemplateLoadsCleanly) {
    Problems problems;
    ResourceStore store(kResources);
    size_t count = 0;
    for (const char* folder : {"Guns", "Effects", "Player", "Enemies", "Ground/MgPost", "Ground/Mines"}) {
        for (std::string path : Files(folder, ".prefab.json")) {
            // The store is asked without the suffix: Guns/Gun11.prefab.json becomes Guns/Gun11.
            path.resize(path.size() - std::string(".prefab.json").size());
            EXPECT_NE(store.Load<GameObject>(path), nullptr) << path;
            ++count;
        }
    }
    // A lower limit on the count, so folders that have lost their files fail instead of passing
    // with nothing loaded.
    EXPECT_GE(count, 35u);
    EXPECT_TRUE(problems.lines.empty()) << problems.First();
}

TEST(ShippedContent, EveryGunIsNamedByItsIdInTwoDigits) {
    ResourceStore store(kResources);
    for (int id : {1, 5, 11, 15, 21, 23, 31, 35, 41, 45}) {
        // The number is not padded: id 1 asks for Guns/Gun1, id 11 for Guns/Gun11.
        const GameObject* tpl = store.Load<GameObject>("Guns/Gun" + std::to_string(id));
        ASSERT_NE(tpl, nullptr) << id;
        const Gun* gun = tpl->GetComponent<Gun>();
        ASSERT_NE(gun, nullptr) << id;
        EXPECT_EQ(gun->Id(), id);
        EXPECT_TRUE(gun->firingLoc);
        EXPECT_FALSE(gun->ammoName.empty());
    }
}

// A negative index means the controller has no such parameter; the first one missing settles the
// answer.
bool HasParameters(const AnimatorController& c, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (c.FindParameter(n) < 0) return false;
    }
    return true;
}

TEST(ShippedContent, TheControllersOfferTheGamesVocabulary) {
    Problems problems;
    for (const std::string& path : Files("Anim", ".anim.json")) {
        const auto c = AnimatorController::FromFile(kResources + "/" + path);
        ASSERT_TRUE(c) << path;
        // The player's controller is matched by its full path, the others by prefix: rfind with
        // position 0 looks at the start alone. A controller that fits no branch still has to load.
        if (path == "Anim/Player.anim.json") {
            EXPECT_TRUE(HasParameters(*c, {"speed", "fire", "knife", "slowFactor", "jkara", "firingRate",
                                           "gunIndx", "gunChange", "die", "dieNum"}));
        } else if (path.rfind("Anim/Enemies/", 0) == 0) {
            EXPECT_TRUE(HasParameters(
                *c, {"fire", "gunIndx", "JkaraRun", "JkaraRunIndx", "JkaraUp", "die", "dieNum", "move"}))
                << path;
        } else if (path.rfind("Anim/MuzzleFlash", 0) == 0) {
            EXPECT_TRUE(HasParameters(*c, {"flshspeed"})) << path;
            EXPECT_GE(c->FindState(0, "flash"), 0) << path;
        }
    }
    EXPECT_TRUE(problems.lines.empty()) << problems.First();
}

// The shipped scene and templates fight a stage: the enemies shoot their shells at the player.
TEST(ShippedContent, TheFirstStageFightsWithTheShippedTemplates) {
    Problems problems;
    const varn::test::StageFolders stages("combat-stage", true);  // records that list soldiers only
    Scene scene;
    std::string error;
    const auto layers = Layers::Load(std::string(VARN_SOURCE_DIR) + "/assets/settings/layers.json", error);
    // Physics joins the scene before the load, so it is there when the loaded objects come to
    // life.
    scene.AddSystem<PhysicsWorld>(layers ? *layers : Layers());
    test::TestEngine().Resources().LoadScene(std::string(VARN_SOURCE_DIR) + "/assets/scenes/main.scene.json",
                                             scene);
    scene.RunFrames(2);
    VarnUIManager::Instance->StartMission(0);
    scene.RunFrames(2);
    VarnEnemyManager* enemies = VarnEnemyManager::Instance();
    VarnPlayer* player = VarnPlayer::Instance();
    ASSERT_TRUE(enemies && player);
    EXPECT_GT(enemies->EnemyList.size(), 0u);
    ASSERT_TRUE(enemies->armyGenInstance);
    enemies->StartFight();
    // The fight is started by hand, and the player has to be released from his passive state,
    // because while passive he takes no damage and the health check below would fail.
    player->SetPassiveOff();
    scene.RunSeconds(12);
    // If the pool has no list for the tag, an empty one stands in, and the size check fails
    // instead of a missing value being read.
    const auto shells =
        ObjectPoolManager::Instance->getWholeList("enemyShell").value_or(std::vector<GameObject*>());
    EXPECT_GT(shells.size(), 0u);
    EXPECT_LT(player->playerHealth->HealthRatio(), 1) << "the shells find him";
    EXPECT_TRUE(problems.lines.empty()) << problems.First();
}

// The war-cry in the shipped scene: every enemy it holds, frozen or routed, cowers; the frozen
// get up once it lets go, the routed run off.
TEST(ShippedContent, EveryEnemyTheWarCryHoldsCowers) {
    Problems problems;
    const varn::test::StageFolders stages("combat-warcry", true);
    Scene scene;
    scene.Engine().View().SetSize(540, 960);
    std::string error;
    const auto layers = Layers::Load(std::string(VARN_SOURCE_DIR) + "/assets/settings/layers.json", error);
    scene.AddSystem<PhysicsWorld>(layers ? *layers : Layers());
    test::TestEngine().Resources().LoadScene(std::string(VARN_SOURCE_DIR) + "/assets/scenes/main.scene.json",
                                             scene);
    scene.RunFrames(2);
    VarnUIManager::Instance->StartMission(0);
    scene.RunFrames(2);
    VarnEnemyManager* enemies = VarnEnemyManager::Instance();
    VarnPlayer* player = VarnPlayer::Instance();
    ASSERT_TRUE(enemies && player);
    player->SetPassiveOff();
    // Set after SetPassiveOff, which switches protection off; in the other order he could be hurt
    // during the test.
    player->playerHealth->ProtectionOn = true;
    // The list is taken before the cry, so the same enemies can be followed afterwards, even those
    // no longer visible.
    std::vector<Ref<VarnEnemy>> held = enemies->GetVisibleEnemyList();
    // With fewer than two, the half that should flee would round down to none.
    ASSERT_GE(held.size(), 2u);
    enemies->DoJkaraEffect();
    // The first look, at 1.4 s, falls while the cry still holds them; the second, at 3.6 s, after
    // it has let go.
    scene.RunSeconds(1.4);
    auto model = [](const Ref<VarnEnemy>& e) { return e->enemyAnimator->GetComponent<Animator>(); };
    for (const Ref<VarnEnemy>& e : held)
        EXPECT_TRUE(model(e)->IsInState("Cower")) << e->GetGameObject()->Path();
    scene.RunSeconds(2.2);
    int fleeing = 0, standing = 0;
    for (const Ref<VarnEnemy>& e : held) {
        // An enemy may be gone by now, and his reference is then empty. He is not counted, so a
        // routed one that vanished too soon would make the fleeing count fall short.
        if (!e) continue;
        if (e->Passive) {
            ++fleeing;
            EXPECT_TRUE(model(e)->IsInState("Run")) << e->GetGameObject()->Path() << " runs off";
        } else {
            ++standing;
            EXPECT_FALSE(model(e)->IsInState("Cower")) << e->GetGameObject()->Path() << " is up again";
        }
    }
    // Whole-number division: of five held, two run off and three get up.
    EXPECT_EQ(fleeing, static_cast<int>(held.size() / 2));
    EXPECT_GT(standing, 0);
    EXPECT_TRUE(problems.lines.empty()) << problems.First();
}

}  // namespace
