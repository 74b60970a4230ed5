// The soldier the user controls. For now it holds what the mission flow needs of it: the placing at
// each stage start, the passive phases, death (which ends the game) and the revival after a continue.
#pragma once

#include "combat/Destructable.h"
#include "combat/HitTarget.h"
#include "data/Singleton.h"
#include "platform/core/Object.h"

namespace varn {

class VarnPlayer : public Singleton<VarnPlayer> {
public:
    bool playerPassive = true;       // while set the soldier neither acts nor takes damage
    Ref<Destructable> playerHealth;  // found on the player's own object at start
    varn::HitTarget HitTarget;       // authored

    void OnStart() override;
    void Describe(Fields& f) override;

    // Puts the soldier 3 units before the stage's start point, passive and protected.
    void LevelReset();
    // Revives the soldier where it died, at full health; it stays passive until the restart ends.
    void Reset();
    bool IsDead() const { return playerHealth && !playerHealth->IsAlive(); }
    void SetPlayerPassive(bool passive);
    void SetPassiveOff() { SetPlayerPassive(false); }
    void OnPlayerDeath();

private:
    void FindHealth();
};

}  // namespace varn
