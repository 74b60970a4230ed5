// A headless scene holding the mission flow and the managers it drives, built in code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManger.h"
#include "battlefield/GridWalker.h"
#include "battlefield/VarnGroundManager.h"
#include "combat/Destructable.h"
#include "combat/VarnEnemyGeneral.h"
#include "combat/VarnEnemyManager.h"
#include "combat/VarnPlayer.h"
#include "flow/GameManager.h"
#include "flow/VarnLevelExitGate.h"
#include "flow/VarnLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/PrefsStore.h"
#include "services/AnalyticsManager.h"
#include "support/StageFolders.h"
#include "ui/EndLevelUI.h"
#include "ui/ExitArrow.h"
#include "ui/SaveMePanel.h"
#include "ui/StartLevelUI.h"
#include "ui/VarnUIManager.h"

namespace varn::test {

// Builds a small scene by hand so that flow tests need no scene file. The constructor creates the
// objects and wires each manager's references itself, tests then call the managers directly and
// step time with Frames or Seconds, and error lines from the log collect in errors for a test to
// check. A player does not exist until a mission starts; he is made from the template held in the
// second scene.
struct FlowWorld {
    // Members are built in this order and destroyed in reverse, so the stage records are in place
    // before either scene exists and stay until both are gone. The template store likewise
    // outlives the scene whose level manager refers to it.
    StageFolders folders{"stage"};  // fifteen empty stage records
    Scene templates{Scene::Kind::TemplateStore};
    Scene scene;
    std::vector<std::string> errors;

    // These point at objects inside scene. The constructor sets every one of them, and they must
    // not be used once the world is gone.
    GameManager* game = nullptr;
    VarnLevelManager* levels = nullptr;
    VarnUIManager* ui = nullptr;
    SaveMePanel* saveMe = nullptr;
    AnalyticsManager* analytics = nullptr;
    SoundManger* music = nullptr;
    VarnEnemyManager* enemies = nullptr;
    VarnGroundManager* ground = nullptr;
    VarnLevelExitGate* gate = nullptr;
    BoxCollider* gateTrigger = nullptr;
    BoxCollider* gateStop = nullptr;
    GameObject* openGatePicture = nullptr;
    GameObject* homeScreen = nullptr;
    GameObject* missionMap = nullptr;
    GameObject* greenBack = nullptr;
    GameObject* exitArrow = nullptr;
    GameObject* saveMeRoot = nullptr;
    GameObject* endPanel = nullptr;
    GameObject* levelStart = nullptr;
    GameObject* soldiers = nullptr;

    // withPhysics: the scene steps a physics world with the game's layers, so the player's body
    // meets the gate.
    explicit FlowWorld(bool withPhysics = false) {
        // The physics system goes in before the first object is created, so the colliders made
        // further down are added to a scene that already has it.
        if (withPhysics) {
            std::string error;
            const auto layers =
                Layers::Load(std::string(VARN_SOURCE_DIR) + "/assets/settings/layers.json", error);
            scene.AddSystem<PhysicsWorld>(layers ? *layers : Layers());
        }
        // The listener keeps this, so the world must stay at one address while it is set. The line
        // arrives as a view and is copied into a string, because errors outlives the call.
        Log::SetListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        // The template sits in its own scene, so a search for players in the main scene finds just
        // the one a mission created, and Player() stays null until then.
        GameObject* playerTemplate = templates.CreateObject("Player");
        playerTemplate->SetLayer(8);
        playerTemplate->AddComponent<CharacterController>()->SetRadius(0.45f);
        playerTemplate->AddComponent<Destructable>();
        playerTemplate->AddComponent<VarnPlayer>();

        GameObject* canvas = scene.CreateObject("Canvas");
        homeScreen = scene.CreateObject("HomeScreen", &canvas->transform);
        missionMap = scene.CreateObject("MissionMap", &canvas->transform);
        greenBack = scene.CreateObject("GreenBack", &canvas->transform);
        exitArrow = scene.CreateObject("ExitArrow", &canvas->transform);
        saveMeRoot = scene.CreateObject("SaveMe", &canvas->transform);

        GameObject* field = scene.CreateObject("Field");
        GameObject* corner = scene.CreateObject("Corner", &field->transform);
        corner->transform.SetPosition({-10, 0, 0});
        levelStart = scene.CreateObject("LevelStart", &field->transform);
        levelStart->transform.SetPosition({0, 0, 5});
        GameObject* extras = scene.CreateObject("ExtraObjs", &field->transform);
        soldiers = scene.CreateObject("Soldiers", &field->transform);

        GameObject* managers = scene.CreateObject("Managers");
        game = managers->AddComponent<GameManager>();
        levels = managers->AddComponent<VarnLevelManager>();
        // The level manager takes both the start point and the player to create from these two
        // references. With LevelStart at z 5, a mission's player is found at z 2 once the stage is
        // built.
        levels->LevelStartPos = Ref<Transform>(&levelStart->transform);
        levels->playerPrefab = Ref<GameObject>(playerTemplate);
        ground = managers->AddComponent<VarnGroundManager>();
        ground->disRef = Ref<Transform>(&corner->transform);
        ground->ExtraObjs = Ref<Transform>(&extras->transform);
        enemies = managers->AddComponent<VarnEnemyManager>();
        enemies->soldierParent = Ref<Transform>(&soldiers->transform);
        GameObject* music = scene.CreateObject("Music");
        music->AddComponent<AudioSource>();
        // The local object named music hides the member of the same name, hence this->.
        this->music = music->AddComponent<SoundManger>();
        analytics = managers->AddComponent<AnalyticsManager>();
        ui = managers->AddComponent<VarnUIManager>();
        ui->homeScreenObj = Ref<GameObject>(homeScreen);
        ui->scrollObj = Ref<GameObject>(missionMap);
        ui->uiBackGreen = Ref<GameObject>(greenBack);
        ui->exitArrow = Ref<ExitArrow>(exitArrow->AddComponent<ExitArrow>());
        ui->startLevelUI = Ref<StartLevelUI>(managers->AddComponent<StartLevelUI>());
        endPanel = scene.CreateObject("EndPanel", &canvas->transform);
        managers->AddComponent<EndLevelUI>()->endLevelObjects =
            Ref<Animator>(endPanel->AddComponent<Animator>());
        saveMe = managers->AddComponent<SaveMePanel>();
        saveMe->saveMeObjects = Ref<GameObject>(saveMeRoot);

        // The gate's trigger meets the player (PlayerZone); its barrier stops him (Cover).
        GameObject* gateObject = scene.CreateObject("ExitGate", &field->transform);
        gateObject->SetLayer(11);
        // The ground manager got its corner reference above; the gate can be placed only after
        // that, because its position is asked of GetGroundPos.
        gateObject->transform.SetPosition(ground->GetGroundPos(10, 76, true));
        gateTrigger = gateObject->AddComponent<BoxCollider>();
        gateTrigger->SetTrigger(true);
        gateTrigger->SetSize({4, 1, 1});
        GameObject* barrier = scene.CreateObject("Barrier", &gateObject->transform);
        barrier->SetLayer(10);
        gateStop = barrier->AddComponent<BoxCollider>();
        // Half as deep as the trigger, 0.5 against 1, and on a child object so that it can have a
        // layer of its own.
        gateStop->SetSize({4, 1, 0.5f});
        openGatePicture = scene.CreateObject("OpenGate", &gateObject->transform);
        gate = gateObject->AddComponent<VarnLevelExitGate>();
        gate->gateTriggerCollider = Ref<Collider>(gateTrigger);
        gate->gateStopCollider = Ref<Collider>(gateStop);
        gate->openGateSprite = Ref<GameObject>(openGatePicture);
    }
    // The body runs before the members are destroyed, so anything logged while the scene is torn
    // down no longer reaches errors.
    ~FlowWorld() { Log::SetListener({}); }

    // A general standing on a cell near the exit, as the enemy manager would hold him.
    VarnEnemyGeneral* AddGeneral(int x = 10, int y = 73) {
        // The default cell lies three rows short of the gate's row 76. Call this before the stage
        // is cleared: the run to the exit, which opens the gate, is made by the general held in
        // armyGenInstance.
        GameObject* g = scene.CreateObject("General");
        g->transform.SetPosition(ground->GetGroundPos(x, y, true));
        auto* general = g->AddComponent<VarnEnemyGeneral>();
        general->gridWalker = Ref<GridWalker>(g->AddComponent<GridWalker>());
        enemies->armyGenInstance = Ref<VarnEnemyGeneral>(general);
        return general;
    }

    VarnPlayer* Player() const { return VarnPlayer::Instance(); }
    // Trigger, barrier and picture must all agree. In a mixed state both GateOpen and GateClosed
    // are false, so one is not simply the opposite of the other.
    bool GateOpen() const {
        return gateTrigger->Enabled() && !gateStop->Enabled() && openGatePicture->ActiveSelf();
    }
    bool GateClosed() const {
        return !gateTrigger->Enabled() && gateStop->Enabled() && !openGatePicture->ActiveSelf();
    }
    // Sits through the stage's briefing, which ends with the fight started and the player in
    // control; then makes sure of both.
    void HandOverControl() {
        // Cleared first, or a value left true from an earlier stage would end the wait at once.
        // The wait is capped at 360 frames, six seconds at 60 a second, and the lines after it set
        // the same state by hand.
        ui->ControlsActive = false;
        for (int frame = 0; frame < 60 * 6 && !ui->ControlsActive; ++frame) scene.RunFrames(1);
        enemies->StartFight();
        Player()->SetPassiveOff();
        ui->ControlsActive = true;
    }
    void KillPlayer() {
        // A stage starts with the player passive and his health protected, so that is lifted
        // before the blow. The damage equals the hit points he has left, which makes one blow
        // enough.
        Player()->SetPassiveOff();
        Player()->playerHealth->TakeDamage(Player()->playerHealth->hitPoints);
    }
    // Use Frames where a routine waits a number of frames, and Seconds where a delay is measured
    // in time.
    void Frames(int n) { scene.RunFrames(n); }
    void Seconds(double s) { scene.RunSeconds(s); }
};

}  // namespace varn::test
