#include "ui/FirstPlayHints.h"

#include "combat/VarnPlayer.h"
#include "flow/GameManager.h"
#include "flow/VarnLevelManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<FirstPlayHints>("FirstPlayHints");
}

void FirstPlayHints::Describe(Fields& f) {
    f.Field("hintObjects", hintObjects);
    f.Field("hintText", hintText);
    f.Field("stick", stick);
}

bool FirstPlayHints::Shown(const PrefsStore& prefs) {
    return prefs.GetInt(ShownKey, 0) != 0;
}

void FirstPlayHints::OnStart() {
    if (hintObjects) hintObjects->SetActive(false);
}

// The first stage of the first mission, with the player in control.
bool FirstPlayHints::InFirstFight() const {
    const GameManager* game = GameManager::Instance();
    const VarnLevelManager* levels = VarnLevelManager::Instance();
    const VarnPlayer* player = VarnPlayer::Instance();
    return game && game->GameLive() && levels && levels->LevelIndex == 0 && levels->LevelSubIndex == 0 &&
           player && !player->playerPassive && !player->IsDead();
}

void FirstPlayHints::Show(int next) {
    step = next;
    stepStart = GetTime().time;
    if (next >= 0 && hintText) hintText->text = Texts[next];
    if (hintObjects) hintObjects->SetActive(next >= 0);
}

void FirstPlayHints::OnUpdate() {
    // Away from the first fight with nothing showing, there is nothing to do (and no preference
    // to read every frame).
    if (step < 0 && !InFirstFight()) return;
    if (Shown(Engine().Prefs())) {
        if (step >= 0) Show(-1);
        return;
    }
    if (!InFirstFight()) {
        if (step >= 0) Show(-1);  // taken up again from the start at the next first fight
        return;
    }
    const bool dragging = stick && stick->Touched();
    const bool moving = stick && stick->Axes().Length() > 0.3f;
    if (step < 0) Show(0);
    if (step == 0 && moving) Show(1);
    if (step == 1 && !dragging && !moving) Show(2);
    if (step == 2 && GetTime().time - stepStart >= CardHintSeconds) {
        Engine().Prefs().SetInt(ShownKey, 1);
        Show(-1);
    }
}

}  // namespace varn
