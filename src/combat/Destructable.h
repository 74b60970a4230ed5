// The health of a character that can be hurt: damage against fixed hit points, death once, and the
// events that sounds, health bars, animations and controllers hang off.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace varn {

class Destructable : public Component {
public:
    float hitPoints = 100;      // authored, above 0
    float damageTaken = 0;      // never clamped; the remaining health clamps when read
    bool ProtectionOn = false;  // while set, every hit is ignored

    Event OnDeath;  // once per death
    Event OnHit;    // after a hit that does not kill
    Event OnReset;  // after health is full again

    void OnCreate() override;
    void Describe(Fields& f) override;

    float HitPointsRemaining() const;
    bool IsAlive() const { return hitPoints - damageTaken > 0; }
    float HealthRatio() const;

    virtual void Die();
    virtual void TakeDamage(float amount);
    void Reset();
};

}  // namespace varn
