// Starts a looping decorative animation at one of two phases, so that copies side by side do not
// move in step.
#pragma once

#include "platform/core/Component.h"

namespace varn {

class RandomAnimatorStart : public Component {
public:
    void OnStart() override;
};

}  // namespace varn
