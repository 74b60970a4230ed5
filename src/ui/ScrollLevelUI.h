// The mission map panel: each time it opens it plays its opening animation and unlocks the
// buttons of the missions the player has reached.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class Animator;
class MapButtonUI;

class ScrollLevelUI : public Component {
public:
    Ref<Animator> animator;                        // authored
    std::vector<Ref<MapButtonUI>> missionButtons;  // authored, in mission order

    void OnEnable() override;
    void Describe(Fields& f) override;
    void OnAnimatorComplete();
};

}  // namespace varn
