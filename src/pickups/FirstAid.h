// A first-aid kit on the battlefield: whoever walks into it is healed to full.
#pragma once

#include "pickups/IPickUp.h"
#include "platform/core/Component.h"

namespace varn {

class FirstAid : public Component, public IPickUp {
public:
    void OnPickedUp(Collider& other) override;
};

}  // namespace varn
