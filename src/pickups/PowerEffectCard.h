// A card widget with an icon and a pressed event, for a screen that shows a card to press.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace varn {

class Image;
class Sprite;

class PowerEffectCard : public Component {
public:
    Ref<Image> iconImage;  // authored
    Event OnPressed;

    PowerEffectCard() = default;
    // A copy has listeners of its own.
    PowerEffectCard(const PowerEffectCard& o) : Component(o), iconImage(o.iconImage) {}

    void Describe(Fields& f) override;
    void SetIcon(std::shared_ptr<const Sprite> iconImg);
    void OnCardPressed();
};

}  // namespace varn
