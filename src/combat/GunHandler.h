// The gun in a character's hand: fires it when the owner says so, swaps and drops guns, shows the
// knife instead for close combat, and tells the character's animations which gun family is held.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class Animator;
class GameObject;
class Gun;
class Transform;

class GunHandler : public Component {
public:
    Ref<Transform> gunParent;  // authored: the hand; its first child carries the starting gun
    Ref<GameObject> knife;     // authored, optional: only the player has one
    Ref<Animator> animator;    // the character's controller, found among its children at start
    Ref<Gun> currentGun;

    void OnStart() override;
    void Describe(Fields& f) override;

    GameObject* ShootTowardsLoc(Vector3 target, bool bigAndSlow);
    // Puts newGun in the hand, drops the old one and returns it.
    Gun* SwapGun(Gun* newGun);
    // Drops the gun in the hand; currentGun still names it.
    void DropGun();
    void ResetPose();
    void SetKnife(bool on);
    void SetGunSound(bool on);
};

}  // namespace varn
