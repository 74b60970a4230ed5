// One mission's button on the mission map: pressable, or covered by a lock.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace varn {

class Button;

class MapButtonUI : public Component {
public:
    Ref<Button> levelButton;    // authored
    Ref<GameObject> lockImage;  // authored

    void Describe(Fields& f) override;
    void SetMapButton(bool unlocked);
};

}  // namespace varn
