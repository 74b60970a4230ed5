// A fighting scene whose stages come from a level file written for the test (mission 3, records 15
// to 19) and whose soldier, general and boss templates come from tests/fixtures/combat/resources.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "CombatWorld.h"
#include "audio/GeneralSounds.h"
#include "combat/VarnEnemyBoss.h"
#include "combat/VarnEnemyGeneral.h"
#include "data/VarnLevels.h"
#include "flow/GameManager.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "support/TempFolders.h"
#include "support/TestEngine.h"

namespace varn::test {

inline void ForgetLevels() {
    try {
        VarnLevels::Instance();
    } catch (const std::exception&) {
        // a file that failed to load is cleared all the same
    }
    VarnLevels::Instance()->Clear();
}

using Stages = std::map<int, std::vector<int>>;

struct StageWorld {
    static constexpr int kMission = 3;

    TempFolders folders;
    CombatWorld w;
    GameObject* armyGen = nullptr;
    GeneralSounds* voice = nullptr;

    // Enemy codes of the mission's five stages (records 15 to 19); missing stages have none.
    explicit StageWorld(Stages stages, uint32_t seed = 7) : w(seed) {
        nlohmann::json records = nlohmann::json::array();
        for (int r = 0; r < 20; ++r) {
            const auto it = stages.find(r - kMission * 5);
            records.push_back({{"GroundObjs", nlohmann::json::array()},
                               {"SideObjs", nlohmann::json::array()},
                               {"PickUps", nlohmann::json::array()},
                               {"Enemies", it == stages.end() ? std::vector<int>() : it->second}});
        }
        TempFolders::Write(folders.Packaged("VarnLevels.json"),
                           nlohmann::json{{"VarnLevels", records}}.dump());
        ForgetLevels();
        test::TestEngine().SetResources(std::make_unique<ResourceStore>(std::string(VARN_SOURCE_DIR) +
                                                                        "/tests/fixtures/combat/resources"));
        w.scene.CreateObject("Game")->AddComponent<GameManager>();
        armyGen = w.scene.CreateObject("ArmyGen");
        voice = armyGen->AddComponent<GeneralSounds>();
        voice->FireSounds = {TinyClip("fire")};
        voice->RunSounds = {TinyClip("run")};
        voice->EscapeSounds = {TinyClip("escape")};
        w.enemies->ArmyGenParent = Ref<Transform>(&armyGen->transform);
        w.levels->LevelIndex = kMission;
    }
    ~StageWorld() {
        ForgetLevels();
        test::TestEngine().SetResources(
            std::make_unique<ResourceStore>(std::string(VARN_SOURCE_DIR) + "/assets/resources"));
    }

    void Build(int stage) {
        w.levels->LevelSubIndex = stage;
        w.enemies->CreateLevelEnemies();
        w.Frames(1);
    }
    VarnEnemyGeneral* General() const { return w.enemies->armyGenInstance.Get(); }
    VarnEnemy* Enemy(size_t i) const { return w.enemies->EnemyList.at(i).Get(); }
    // Moves the camera so that the ground point `at` is in the middle of the screen.
    void LookAt(Vector3 at) {
        Transform& cam = *w.camera->GetTransform();
        cam.SetPosition(cam.Position() + (at - w.OnScreen(0.5f, 0.5f)));
    }
    void LookAway() { LookAt({0, 0, -40}); }
    Vector3 Cell(int x, int y) const { return w.ground->GetGroundPos(x, y, true); }
};

// Code of an enemy of template t at cell (x, y).
constexpr int Code(int t, int x, int y) {
    return t * 10000 + x * 100 + y;
}

}  // namespace varn::test
