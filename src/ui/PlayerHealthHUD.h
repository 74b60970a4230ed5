// The player's health kept on the HUD at all times, under the coins: the bar over his head shows
// only for a moment after a hit.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class Image;

class PlayerHealthHUD : public Component {
public:
    Ref<Image> fill;  // authored: a filled image, its fill the health left

    void OnUpdate() override;
    void Describe(Fields& f) override;
};

}  // namespace varn
