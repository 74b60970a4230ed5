// The health of a character that can be hurt: damage against fixed hit points, death once, and the
// events that sounds, health bars, animation and the controllers hang off.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace varn {

class Destructable : public Component {
public:
    float hitPoints = 100;  // full health, authored per character; must be above 0
    bool ProtectionOn = false;

    Event OnDeath;  // once, on the killing hit
    Event OnHit;    // after a damaging hit that does not kill
    Event OnReset;  // after health is restored

    float HitPointsRemaining() const;
    bool IsAlive() const { return hitPoints - damageTaken > 0; }
    float HealthRatio() const { return hitPoints > 0 ? HitPointsRemaining() / hitPoints : 0; }
    float DamageTaken() const { return damageTaken; }

    virtual void Die();
    // by names what dealt the damage (a gun, a blast, a mine, the knife, a hazard) for the trace.
    virtual void TakeDamage(float amount, const std::string& by = "");
    void Reset();

    // A copy is a fresh character: its own subscribers, none of the original's.
    Destructable() = default;
    Destructable(const Destructable& o)
        : Component(o), hitPoints(o.hitPoints), ProtectionOn(o.ProtectionOn) {}
    void Describe(Fields& f) override;

protected:
    float damageTaken = 0;  // never clamped: the killing hit may take it past hitPoints
};

}  // namespace varn
