// A power card on the battlefield: collected, it flies into the power-card bar.
#pragma once

#include "pickups/IPickUp.h"
#include "platform/core/Component.h"

namespace varn {

class PowerCardPickUp : public Component, public IPickUp {
public:
    int Code = 90;  // authored: 90 first aid, 91 war-cry, 92 bomber

    void Describe(Fields& f) override;
    void OnPickedUp(Collider& other) override;
};

}  // namespace varn
