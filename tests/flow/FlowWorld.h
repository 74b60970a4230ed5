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
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefsStore.h"
#include "services/AnalyticsManager.h"
#include "ui/SaveMePanel.h"
#include "ui/VarnUIManager.h"

namespace varn::testing {

// Stands for a collider: something the gate switches on and off.
class Switch : public Component {};

struct FlowWorld {
    Scene templates{Scene::Kind::TemplateStore};
    Scene scene;
    std::vector<std::string> errors;

    GameManager* game = nullptr;
    VarnLevelManager* levels = nullptr;
    VarnUIManager* ui = nullptr;
    SaveMePanel* saveMe = nullptr;
    AnalyticsManager* analytics = nullptr;
    SoundManger* music = nullptr;
    VarnEnemyManager* enemies = nullptr;
    VarnGroundManager* ground = nullptr;
    VarnLevelExitGate* gate = nullptr;
    Switch* gateTrigger = nullptr;
    Switch* gateStop = nullptr;
    GameObject* openGatePicture = nullptr;
    GameObject* homeScreen = nullptr;
    GameObject* missionMap = nullptr;
    GameObject* greenBack = nullptr;
    GameObject* exitArrow = nullptr;
    GameObject* saveMeRoot = nullptr;
    GameObject* levelStart = nullptr;
    GameObject* soldiers = nullptr;

    FlowWorld() {
        PrefsStore::SetMain(PrefsStore::OpenInMemory());
        Log::SetListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        GameObject* playerTemplate = templates.CreateObject("Player");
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
        levels->LevelStartPos = Ref<Transform>(&levelStart->transform);
        levels->playerPrefab = Ref<GameObject>(playerTemplate);
        ground = managers->AddComponent<VarnGroundManager>();
        ground->disRef = Ref<Transform>(&corner->transform);
        ground->ExtraObjs = Ref<Transform>(&extras->transform);
        enemies = managers->AddComponent<VarnEnemyManager>();
        enemies->soldierParent = Ref<Transform>(&soldiers->transform);
        GameObject* music = scene.CreateObject("Music");
        music->AddComponent<AudioSource>();
        this->music = music->AddComponent<SoundManger>();
        analytics = managers->AddComponent<AnalyticsManager>();
        ui = managers->AddComponent<VarnUIManager>();
        ui->homeScreenObj = Ref<GameObject>(homeScreen);
        ui->scrollObj = Ref<GameObject>(missionMap);
        ui->uiBackGreen = Ref<GameObject>(greenBack);
        ui->exitArrow = Ref<GameObject>(exitArrow);
        saveMe = managers->AddComponent<SaveMePanel>();
        saveMe->saveMeObjects = Ref<GameObject>(saveMeRoot);

        GameObject* gateObject = scene.CreateObject("ExitGate", &field->transform);
        gateObject->transform.SetPosition(ground->GetGroundPos(10, 76, true));
        gateTrigger = gateObject->AddComponent<Switch>();
        gateStop = gateObject->AddComponent<Switch>();
        openGatePicture = scene.CreateObject("OpenGate", &gateObject->transform);
        gate = gateObject->AddComponent<VarnLevelExitGate>();
        gate->gateTriggerCollider = Ref<Component>(gateTrigger);
        gate->gateStopCollider = Ref<Component>(gateStop);
        gate->openGateSprite = Ref<GameObject>(openGatePicture);
    }
    ~FlowWorld() { Log::SetListener({}); }

    // A general standing on a cell near the exit, as the enemy manager would hold him.
    VarnEnemyGeneral* AddGeneral(int x = 10, int y = 73) {
        GameObject* g = scene.CreateObject("General");
        g->transform.SetPosition(ground->GetGroundPos(x, y, true));
        auto* general = g->AddComponent<VarnEnemyGeneral>();
        general->gridWalker = Ref<GridWalker>(g->AddComponent<GridWalker>());
        enemies->armyGenInstance = Ref<VarnEnemyGeneral>(general);
        return general;
    }

    VarnPlayer* Player() const { return VarnPlayer::Instance(); }
    bool GateOpen() const {
        return gateTrigger->Enabled() && !gateStop->Enabled() && openGatePicture->ActiveSelf();
    }
    bool GateClosed() const {
        return !gateTrigger->Enabled() && gateStop->Enabled() && !openGatePicture->ActiveSelf();
    }
    // What the briefing does at its end: the fight starts and the player gets control.
    void HandOverControl() {
        enemies->StartFight();
        Player()->SetPassiveOff();
        ui->ControlsActive = true;
    }
    void KillPlayer() {
        Player()->SetPassiveOff();
        Player()->playerHealth->TakeDamage(Player()->playerHealth->hitPoints);
    }
    void Frames(int n) { scene.RunFrames(n); }
    void Seconds(double s) { scene.RunSeconds(s); }
};

}  // namespace varn::testing
