/*
 * Passes a press on the card widget on to the listeners of OnPressed and lets its owner change the
 * icon; without an iconImage a new icon is dropped.
 */
#include "pickups/PowerEffectCard.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<PowerEffectCard>("PowerEffectCard");
}

void PowerEffectCard::Describe(Fields& f) {
    f.Field("iconImage", iconImage);
    f.Method("OnCardPressed", [this] { OnCardPressed(); });
}

void PowerEffectCard::SetIcon(std::shared_ptr<const Sprite> iconImg) {
    if (iconImage) iconImage->sprite = std::move(iconImg);
}

void PowerEffectCard::OnCardPressed() {
    if (!OnPressed.Empty()) OnPressed.Invoke();
}

}  // namespace varn
