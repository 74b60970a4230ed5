#include "combat/Destructable.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Destructable>("Destructable");
}  // namespace

void Destructable::OnCreate() {
    if (hitPoints <= 0)
        Log::Error(DebugName() + ": hitPoints must be above 0; it is " + std::to_string(hitPoints));
}

void Destructable::Describe(Fields& f) {
    f.Field("hitPoints", hitPoints);
    f.Field("ProtectionOn", ProtectionOn);
}

float Destructable::HitPointsRemaining() const {
    const float left = hitPoints - damageTaken;
    return left > 0 ? left : 0;
}

float Destructable::HealthRatio() const {
    return hitPoints > 0 ? HitPointsRemaining() / hitPoints : 0;
}

void Destructable::Die() {
    OnDeath.Invoke();
}

void Destructable::TakeDamage(float amount) {
    if (!IsAlive() || ProtectionOn) return;
    damageTaken += amount;
    if (HitPointsRemaining() <= 0) {
        Die();
        return;
    }
    OnHit.Invoke();
}

void Destructable::Reset() {
    damageTaken = 0;
    OnReset.Invoke();
}

}  // namespace varn
