/*
 * Opens the map buttons up to the player's progress whenever the panel is enabled, and switches
 * the animator on for the opening and off again through OnAnimatorComplete.
 */
#include "ui/ScrollLevelUI.h"

#include <string>

#include "flow/VarnLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "ui/MapButtonUI.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<ScrollLevelUI>("ScrollLevelUI");
}

void ScrollLevelUI::Describe(Fields& f) {
    f.Field("animator", animator);
    f.Field("missionButtons", missionButtons);
    f.Method("OnAnimatorComplete", [this] { OnAnimatorComplete(); });
}

void ScrollLevelUI::OnEnable() {
    if (animator) animator->SetEnabled(true);
    const VarnLevelManager* levels = VarnLevelManager::Instance();
    const int unlocked = levels ? levels->UnlockedLevels() : 0;
    // The bound is inclusive: UnlockedLevels() of 2 opens buttons 0, 1 and 2, and 0, also used
    // when there is no level manager, still opens the first. A missing button is logged and ends
    // the loop.
    for (int i = 0; i <= unlocked; ++i) {
        if (static_cast<size_t>(i) >= missionButtons.size() || !missionButtons[static_cast<size_t>(i)]) {
            Log::Error(DebugName() + ": missionButtons[" + std::to_string(i) + "] is missing; mission " +
                       std::to_string(i) + " is unlocked");
            return;
        }
        missionButtons[static_cast<size_t>(i)]->SetMapButton(true);
    }
}

void ScrollLevelUI::OnAnimatorComplete() {
    if (animator) animator->SetEnabled(false);
}

}  // namespace varn
