// What a pick-up does when the player walks into its carrier.
#pragma once

namespace varn {

class Collider;

class IPickUp {
public:
    virtual ~IPickUp() = default;
    // other: the collider that entered the carrier's trigger.
    virtual void OnPickedUp(Collider& other) = 0;
};

}  // namespace varn
