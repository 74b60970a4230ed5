/*
 * Shows the result of a mission and starts what comes after it. SetLevelEndUI(true) makes the
 * panel active and runs Fill, which judges the mission from the player's state, stores the verdict
 * in levelfail and, on a win, unlocks the next level before the rank is worked out. The two
 * buttons hide the panel again; Play then reads levelfail to choose the mission. Most of the
 * authored fields and scene services may be absent, and their step is then skipped.
 */
#include "ui/EndLevelUI.h"

#include "combat/VarnPlayer.h"
#include "flow/GameManager.h"
#include "flow/VarnLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "ui/VarnUIManager.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<EndLevelUI>("EndLevelUI");

void SetText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void EndLevelUI::Describe(Fields& f) {
    f.Field("endLevelObjects", endLevelObjects);
    f.Field("endPanel", endPanel);
    f.Field("headingText", headingText);
    f.Field("playerArmyRank", playerArmyRank);
    f.Field("Score", Score);
    f.Field("rankBadge", rankBadge);
    f.Field("passPicture", passPicture);
    f.Field("failPicture", failPicture);
    f.Method("OnPlayButtonPressed", [this] { OnPlayButtonPressed(); });
    f.Method("OnMenuButtonPressed", [this] { OnMenuButtonPressed(); });
}

void EndLevelUI::OnStart() {
    if (!endLevelObjects) Log::Error(DebugName() + ": field endLevelObjects is not set");
}

// Activates the objects before Fill, so that Fill's Play call reaches an animator whose object is
// already on. Hiding leaves levelfail as Fill set it. Each call to show runs the whole of Fill
// again, unlock and advert included.
void EndLevelUI::SetLevelEndUI(bool show) {
    if (endPanel) endPanel->SetActive(show);
    if (endLevelObjects) endLevelObjects->GetGameObject()->SetActive(show);
    if (show) Fill();
    Engine().Trace().Emit("panel", {{"panel", "end"}, {"shown", show}});
}

// A mission without a player to show for it counts as failed.
void EndLevelUI::Fill() {
    const VarnPlayer* player = VarnPlayer::Instance();
    levelfail = !player || player->IsDead();
    if (passPicture) passPicture->SetActive(!levelfail);
    if (failPicture) failPicture->SetActive(levelfail);
    if (levelfail) {
        if (endLevelObjects) endLevelObjects->Play("Fail", 0, 0);
        SetText(headingText, "Mission Fail");
    } else {
        if (endLevelObjects) endLevelObjects->Play("Pass", 0, 0);
        SetText(headingText, "Mission Success");
        // Must come before the rank and badge below, which read UnlockedLevels: they then show the
        // standing after this win.
        if (VarnLevelManager* levels = VarnLevelManager::Instance()) levels->UnlockNextLevel();
        if (VarnUIManager::Instance) VarnUIManager::Instance->SetLowHealth(false);
        const GameManager* game = GameManager::Instance();
        // An interstitial is shown only after a win, only if one is already loaded, and not when
        // RewardedAdWatched is set on the game.
        if (AdManager* ads = AdManager::Instance();
            ads && game && !game->RewardedAdWatched && ads->SkippableAdReady()) {
            ads->ShowSkippableVideoAd();
        }
    }
    SetText(playerArmyRank, CalculateRank());
    if (rankBadge) {
        const VarnLevelManager* levels = VarnLevelManager::Instance();
        const int unlocked = levels ? levels->UnlockedLevels() : 0;
        // Badge pictures run from 1 to 5 and other counts fall back to the first: a count of 3
        // loads "UI/Ranks/Rank3", while 0 or 6 loads "UI/Ranks/Rank1".
        const int badge = unlocked >= 1 && unlocked <= 5 ? unlocked : 1;
        rankBadge->sprite = Sprite::Load(Engine().Resources(), "UI/Ranks/Rank" + std::to_string(badge));
    }
    if (const GameManager* game = GameManager::Instance()) SetText(Score, std::to_string(game->Coins()));
}

std::string EndLevelUI::RankFor(int unlockedLevels) {
    switch (unlockedLevels) {
        case 1:
            return "sepoy";
        case 2:
            return "Naik";
        case 3:
            return "Haveldar";
        case 4:
            return "Subedar";
        case 5:
            return "Subedar Major";
        default:
            return "Sepoy";
    }
}

// Without a level manager the count is taken as 0, which lands in the default case of RankFor.
std::string EndLevelUI::CalculateRank() const {
    const VarnLevelManager* levels = VarnLevelManager::Instance();
    return RankFor(levels ? levels->UnlockedLevels() : 0);
}

void EndLevelUI::OnPlayButtonPressed() {
    SetLevelEndUI(false);
    VarnLevelManager* levels = VarnLevelManager::Instance();
    if (!levels || !VarnUIManager::Instance) {
        Log::Error(DebugName() + ": no VarnLevelManager or VarnUIManager in the scene");
        return;
    }
    // After a win at index 0 mission 1 starts; after a loss at index 0 the same mission starts
    // again. The new index is stored in the level manager, not only passed on.
    if (!levelfail) levels->LevelIndex += 1;
    VarnUIManager::Instance->StartMission(levels->LevelIndex);
}

void EndLevelUI::OnMenuButtonPressed() {
    SetLevelEndUI(false);
    if (VarnUIManager::Instance) VarnUIManager::Instance->SetScrollPanel(true);
}

}  // namespace varn
