/*
 * Shows a mission as open or locked by setting two opposite states from one flag, the button's
 * interactable and the lock's visibility; either reference may be unset.
 */
#include "ui/MapButtonUI.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<MapButtonUI>("MapButtonUI");
}

void MapButtonUI::Describe(Fields& f) {
    f.Field("levelButton", levelButton);
    f.Field("lockImage", lockImage);
}

void MapButtonUI::SetMapButton(bool unlocked) {
    if (levelButton) levelButton->interactable = unlocked;
    if (lockImage) lockImage->SetActive(!unlocked);
}

}  // namespace varn
