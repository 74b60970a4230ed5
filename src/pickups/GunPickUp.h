// A gun lying on the battlefield: walking into it swaps it with the player's gun, which is left
// lying in its place.
#pragma once

#include "pickups/IPickUp.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class Gun;

class GunPickUp : public Component, public IPickUp {
public:
    Ref<Gun> gunObj;  // the gun on display; after a swap, the one the player dropped

    // Places the gun of template "Guns/Gun" + id on display; throws, naming it, when there is none.
    void SetGun(int id);
    void OnPickedUp(Collider& other) override;
};

}  // namespace varn
