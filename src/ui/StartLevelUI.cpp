/*
 * Runs the stage opening as routines spread over frames. LevelStartEffects starts levelStrtEffects
 * and, at stage 0 only, OnMissionStart beside it to load the mission's pictures. The stage routine
 * fills the route, shows the pin, fades the black backdrop in two parts and ends in
 * HandControlToPlayer. LevelReStartEffects runs only the second part of that fade and hands over
 * control without starting the fight. Mission and stage numbers come from VarnLevelManager, so
 * they must be set before LevelStartEffects is called.
 */
#include "ui/StartLevelUI.h"

#include "audio/SoundManger.h"
#include "combat/VarnEnemyManager.h"
#include "combat/VarnPlayer.h"
#include "flow/VarnLevelManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "ui/VarnCamera.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<StartLevelUI>("StartLevelUI");

// Throws instead of returning null, so callers use the reference unchecked.
const VarnLevelManager& Levels() {
    const VarnLevelManager* levels = VarnLevelManager::Instance();
    if (!levels) throw std::runtime_error("StartLevelUI: no VarnLevelManager in the scene");
    return *levels;
}
}  // namespace

void StartLevelUI::Describe(Fields& f) {
    f.Field("levelStartUI", levelStartUI);
    f.Field("uiBackBlack", uiBackBlack);
    f.Field("uiBackGreen", uiBackGreen);
    f.Field("map", map);
    f.Field("mapPath", mapPath);
    f.Field("mapPointsParent", mapPointsParent);
    f.Field("mapVisitedColort", mapVisitedColort);
    f.Field("pinParent", pinParent);
}

void StartLevelUI::OnStart() {
    if (!mapPointsParent) return;
    // Only direct children that carry an Image are taken, and their order becomes the stage order
    // that TintPoints relies on.
    for (const Transform* child : mapPointsParent->Children()) {
        if (Image* image = child->gameObject->GetComponent<Image>()) mapPoints.emplace_back(image);
    }
}

void StartLevelUI::LevelStartEffects() {
    if (Levels().LevelSubIndex == 0) StartRoutine(OnMissionStart(), "OnMissionStart");
    StartRoutine(levelStrtEffects(), "levelStrtEffects");
}

void StartLevelUI::LevelReStartEffects() {
    StartRoutine(levelReStrtEffects(), "levelReStrtEffects");
}

void StartLevelUI::ShowBriefing(bool show) {
    if (levelStartUI) levelStartUI->SetActive(show);
    if (uiBackGreen) uiBackGreen->GetGameObject()->SetActive(show);
}

void StartLevelUI::SetBackAlpha(const Color& c, float alpha) {
    if (uiBackBlack) uiBackBlack->color = {c.r, c.g, c.b, alpha};
}

// At stage 2, points 0 and 1 get the visited colour and the rest go back to white, which also
// clears the tint left by an earlier mission.
void StartLevelUI::TintPoints(int cleared) {
    for (size_t i = 0; i < mapPoints.size(); ++i) {
        if (mapPoints[i])
            mapPoints[i]->color = static_cast<int>(i) < cleared ? mapVisitedColort : Color::White();
    }
}

void StartLevelUI::ShowPin(int stage) {
    if (!pinParent) return;
    // Every pin is hidden first, so at most one shows; a stage of -1 hides them all without
    // logging an error.
    for (Transform* pin : pinParent->Children()) pin->gameObject->SetActive(false);
    if (stage >= 0 && static_cast<size_t>(stage) < pinParent->ChildCount()) {
        pinParent->GetChild(static_cast<size_t>(stage))->gameObject->SetActive(true);
    } else if (stage >= 0) {
        Log::Error(DebugName() + ": pinParent has no pin for stage " + std::to_string(stage));
    }
}

Routine StartLevelUI::OnMissionStart() {
    ShowBriefing(true);
    // A frame passes before each load, so the map and the point picture are not loaded in the same
    // frame.
    co_await NextFrame();
    const int lvlIndex = Levels().LevelIndex;
    if (map) map->sprite = Sprite::Load(Engine().Resources(), MapPath(lvlIndex));
    co_await NextFrame();
    const auto point = Sprite::Load(Engine().Resources(), PointPath(lvlIndex));
    for (const Ref<Image>& p : mapPoints) {
        if (p) p->sprite = point;
    }
}

Routine StartLevelUI::levelStrtEffects() {
    co_await NextFrame();
    ShowBriefing(true);
    // Read once, so that each step of the fade keeps this red, green and blue and changes only the
    // alpha.
    const Color uibackcolor = uiBackBlack ? uiBackBlack->color : Color::Black();
    SetBackAlpha(uibackcolor, 1);
    const int subLevel = Levels().LevelSubIndex;
    // The fill covers this stage's fifth of the route: stage 2 runs from 0.4 to 0.6, which takes
    // 0.2 / 0.16 = 1.25 seconds.
    const float endFillRatio = static_cast<float>(subLevel + 1) * StageShare;
    float f = static_cast<float>(subLevel) * StageShare;
    TintPoints(subLevel);
    ShowPin(-1);
    while (f < endFillRatio) {
        if (mapPath) mapPath->fillAmount = f;
        co_await NextFrame();
        f += GetTime().deltaTime * FillRate;
    }
    ShowPin(subLevel);
    co_await Seconds(PinSeconds);

    ShowBriefing(false);
    if (VarnCamera* camera = VarnCamera::Instance()) camera->ZoomIn();
    if (VarnEnemyManager* enemies = VarnEnemyManager::Instance()) enemies->MakeArmyGenMoveToStart();
    if (SoundManger* music = SoundManger::Instance()) music->PlayBGMusic(false);
    if (uiBackBlack) uiBackBlack->raycastTarget = false;

    // Takes the backdrop from 1 to about 0.5 in 0.5 / 0.4 = 1.25 seconds. The body runs before the
    // test, so alpha 1 is shown first; FadeBackdropOut then starts from exactly 0.5, however far f
    // went below it.
    f = 1;
    do {
        SetBackAlpha(uibackcolor, f);
        co_await NextFrame();
        f += GetTime().deltaTime * -FadeRate;
    } while (f > WalkInAlpha);
    // Started as the player's own routine and not awaited, so he walks while the rest of the
    // backdrop fades.
    if (VarnPlayer* player = VarnPlayer::Instance())
        player->StartRoutine(player->MoveForward(), "MoveForward");
    co_await FadeBackdropOut(uibackcolor);
    HandControlToPlayer(true);
}

Routine StartLevelUI::levelReStrtEffects() {
    if (SoundManger* music = SoundManger::Instance()) music->PlayBGMusic(false);
    const Color uibackcolor = uiBackBlack ? uiBackBlack->color : Color::Black();
    co_await FadeBackdropOut(uibackcolor);
    HandControlToPlayer(false);
}

// From the walk-in's half dark to clear, a step each frame; the last alpha shown is above 0.
Routine StartLevelUI::FadeBackdropOut(Color uibackcolor) {
    float f = WalkInAlpha;
    SetBackAlpha(uibackcolor, f);
    co_await NextFrame();
    while (true) {
        f += GetTime().deltaTime * -FadeRate;
        if (f <= 0) break;
        SetBackAlpha(uibackcolor, f);
        co_await NextFrame();
    }
}

// The screen is clear: the enemies open fire (at a stage start), the player acts and may be hurt.
void StartLevelUI::HandControlToPlayer(bool startFight) {
    if (startFight) {
        if (VarnEnemyManager* enemies = VarnEnemyManager::Instance()) enemies->StartFight();
    }
    if (VarnPlayer* player = VarnPlayer::Instance()) player->SetPlayerPassive(false);
    if (VarnUIManager::Instance) VarnUIManager::Instance->ControlsActive = true;
    Engine().Trace().Emit("control", {{"after", startFight ? "briefing" : "continue"}});
}

}  // namespace varn
