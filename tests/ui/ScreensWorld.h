// The mission flow's headless world with the screens on top: backdrop, stick and glow, briefing
// map with five points and pins, end, continue and pause panels, the camera, the advert service on
// a fake network, all built in code at the 1080x1920 reference size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../flow/FlowWorld.h"
#include "../services/ServicesWorld.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EngineContext.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GameInput.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "services/AdManager.h"
#include "services/AdNetworkBridge.h"
#include "support/TestEngine.h"
#include "ui/EndLevelUI.h"
#include "ui/PausePanelUI.h"
#include "ui/SaveMePanel.h"
#include "ui/StartLevelUI.h"
#include "ui/VarnCamera.h"

namespace varn::test {

// Adds real screen objects to the base flow world and wires them into the UI components that drive
// them. The base constructor runs first, so the constructor here can rely on the inherited scene,
// canvas, panels and managers and only fills in their references. The backdrop and green image
// have to exist before the briefing is built, because the briefing borrows both. Tests then act
// through the helpers at the end and inspect the results through the raw pointers, none of which
// own what they point to.
struct ScreensWorld : FlowWorld {
    // Stays null until the factory in the constructor has run. The unique_ptr it returns carries
    // the ownership, so this pointer is good only while the receiver keeps the network.
    FakeAdNetwork* adverts = nullptr;
    AdManager* ads = nullptr;
    Image* backdrop = nullptr;
    Image* greenImage = nullptr;
    Joystick* stick = nullptr;
    UIRect* glow = nullptr;
    StartLevelUI* briefing = nullptr;
    GameObject* briefingRoot = nullptr;
    Image* mapPath = nullptr;
    Image* mapImage = nullptr;
    // Parallel to pins: index i in both comes from the same pass of the loop in BuildBriefing.
    std::vector<Image*> points;
    std::vector<GameObject*> pins;
    EndLevelUI* end = nullptr;
    Text* heading = nullptr;
    Text* rank = nullptr;
    Text* score = nullptr;
    UIRect* watchHand = nullptr;
    Button* payButton = nullptr;
    Button* adButton = nullptr;
    PausePanelUI* pause = nullptr;
    GameObject* pauseRoot = nullptr;
    Camera* camera = nullptr;
    VarnCamera* followCamera = nullptr;

    ScreensWorld() {
        scene.Engine().View().SetSize(1080, 1920);
        Log::SetConsoleLevel(LogLevel::Error);  // the stand-in pictures of the flow's fixture would fill it
        test::TestEngine().SetAdNetworkFactory([this](Scene&) {
            auto network = std::make_unique<FakeAdNetwork>();
            // No rewarded advert is ready at the start; a test that wants one sets this flag
            // through adverts.
            network->rewardedReady = false;
            adverts = network.get();
            return network;
        });
        test::TestEngine().SetSettings(
            Settings::FromJson({{"adAppKey", "varn0test"}}, nlohmann::json::object()));
        GameObject* services = scene.CreateObject("Adverts");
        services->AddComponent<AdNetworkBridge>();
        ads = services->AddComponent<AdManager>();
        // The factory captures this world, while the engine is reached through a global accessor.
        // Clearing it here keeps a dangling pointer from being called after the world is gone.
        test::TestEngine().SetAdNetworkFactory({});

        GameObject* camObject = scene.CreateObject("Main Camera");
        camObject->transform.SetPosition({0, 12, -4});
        camObject->transform.SetLocalRotation(Camera::PitchedRotation());
        camera = camObject->AddComponent<Camera>();
        followCamera = camObject->AddComponent<VarnCamera>();

        GameObject* canvas = scene.Find("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>();
        backdrop = Stretch("Backdrop", canvas)->AddComponent<Image>();
        backdrop->color = {0, 0, 0, 0};
        // The image covers the whole canvas, so as a raycast target it could take touches meant
        // for the controls even while fully transparent.
        backdrop->raycastTarget = false;
        ui->uiBackSimple = Ref<Image>(backdrop);
        greenImage = greenBack->AddComponent<Image>();
        GameObject* stickArea = Stretch("StickArea", canvas);
        // Invisible through zero alpha, but its raycast target is left at the default, unlike the
        // backdrop's.
        stickArea->AddComponent<Image>()->color = {0, 0, 0, 0};
        stick = stickArea->AddComponent<Joystick>();
        GameObject* glowObject = Rect("Glow", stickArea, {320, 320});
        glow = glowObject->GetComponent<UIRect>();
        glowObject->SetActive(false);
        ui->_moveStick = Ref<Joystick>(stick);
        ui->joystickGlow = Ref<UIRect>(glow);

        BuildBriefing(canvas);
        BuildEndPanel();
        BuildSaveMe();
        pauseRoot = scene.CreateObject("Pause", &canvas->transform);
        // The component sits on the managers object rather than on the panel it controls, so
        // deactivating pauseRoot does not deactivate the component too.
        pause = scene.Find("Managers")->AddComponent<PausePanelUI>();
        pause->pauseObjects = Ref<GameObject>(pauseRoot);
        // A track for both, so the music source has something to play and pause.
        const auto tone = std::make_shared<const AudioClip>(
            AudioClip::FromFloats("test tone", 1, std::vector<float>(44100 * 60, 0.1f)));
        // Both fields share one clip, so comparing clip pointers cannot tell menu music from
        // mission music.
        music->bgUIMusic = tone;
        music->bgPlayMusic = tone;
    }

    GameObject* Rect(const char* name, GameObject* parent, Vector2 size) {
        GameObject* o = scene.CreateObject(name, &parent->transform);
        o->AddComponent<UIRect>()->sizeDelta = size;
        return o;
    }
    // Anchors at opposite corners with a zero sizeDelta make the rect follow its parent's size, so
    // directly under a 1080x1920 canvas it is 1080x1920.
    GameObject* Stretch(const char* name, GameObject* parent) {
        GameObject* o = Rect(name, parent, {0, 0});
        auto* r = o->GetComponent<UIRect>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        return o;
    }
    void BuildBriefing(GameObject* canvas) {
        briefingRoot = Rect("Briefing", canvas, {960, 1280});
        mapImage = briefingRoot->AddComponent<Image>();
        GameObject* path = Rect("Path", briefingRoot, {768, 1280});
        mapPath = path->AddComponent<Image>();
        mapPath->type = Image::Type::Filled;
        GameObject* pointsParent = Rect("Points", briefingRoot, {0, 0});
        GameObject* pinsParent = Rect("Pins", briefingRoot, {0, 0});
        // Points and pins go under separate parents because the briefing is handed only the two
        // parents, not the individual objects. The vectors are appended to, so a second call would
        // leave ten entries in each.
        for (int i = 0; i < 5; ++i) {
            points.push_back(Rect("Point", pointsParent, {96, 96})->AddComponent<Image>());
            pins.push_back(Rect("Pin", pinsParent, {96, 128}));
        }
        briefing = ui->startLevelUI.Get();
        briefing->levelStartUI = Ref<GameObject>(briefingRoot);
        // The same image the constructor gave to uiBackSimple, so a colour written through either
        // reference shows in both.
        briefing->uiBackBlack = Ref<Image>(backdrop);
        briefing->uiBackGreen = Ref<Image>(greenImage);
        briefing->map = Ref<Image>(mapImage);
        briefing->mapPath = Ref<Image>(mapPath);
        briefing->mapPointsParent = Ref<Transform>(&pointsParent->transform);
        briefing->pinParent = Ref<Transform>(&pinsParent->transform);
        briefing->mapVisitedColort = {0.5f, 0.5f, 0.5f, 1};
        // Hidden only once everything is attached and wired.
        briefingRoot->SetActive(false);
    }
    void BuildEndPanel() {
        // Uses the instance that already exists instead of adding a component; it is dereferenced
        // below without a check, so it must be set by the time this runs.
        end = EndLevelUI::Instance();
        heading = scene.CreateObject("Heading", &endPanel->transform)->AddComponent<Text>();
        rank = scene.CreateObject("Rank", &endPanel->transform)->AddComponent<Text>();
        score = scene.CreateObject("Score", &endPanel->transform)->AddComponent<Text>();
        end->headingText = Ref<Text>(heading);
        end->playerArmyRank = Ref<Text>(rank);
        end->Score = Ref<Text>(score);
        endPanel->SetActive(false);
    }
    // The button listeners capture this and read saveMe at the moment of the press, so the world
    // must stay at the same address and outlive any press. Unlike the briefing and end panels,
    // saveMeRoot's active state is left as it was.
    void BuildSaveMe() {
        watchHand = Rect("Hand", saveMeRoot, {40, 160})->GetComponent<UIRect>();
        payButton = Rect("Pay", saveMeRoot, {440, 150})->AddComponent<Button>();
        adButton = Rect("Watch", saveMeRoot, {440, 150})->AddComponent<Button>();
        saveMe->watchHandle = Ref<UIRect>(watchHand);
        saveMe->coinsPayBtn = Ref<Button>(payButton);
        saveMe->watchAdBtn = Ref<Button>(adButton);
        // As the scene binds them.
        payButton->AddListener([this] { saveMe->OnCoinsPayButtonPressed(); });
        adButton->AddListener([this] { saveMe->OnAdButtonPressed(); });
    }

    // Starts a mission from the map and lets its stage build.
    void StartMission(int mission) {
        // The frame that follows gives the work started here one update before the test looks at
        // it.
        ui->StartMission(mission);
        Frames(1);
    }
    // The whole briefing, until the player has control.
    void SitThroughBriefing() { Seconds(4.6); }
    // Overwrites the stored balance rather than adding to it: Coins(20) followed by Coins(50)
    // leaves 50. The value is stored as an int despite the key's name.
    void Coins(int value) { scene.Engine().Prefs().SetInt("CoinString", value); }
};

}  // namespace varn::test
