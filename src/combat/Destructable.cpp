#include "combat/Destructable.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Destructable>("Destructable");
}

float Destructable::HitPointsRemaining() const {
    const float left = hitPoints - damageTaken;
    return left > 0 ? left : 0;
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

void Destructable::Describe(Fields& f) {
    f.Field("hitPoints", hitPoints);
    f.Field("ProtectionOn", ProtectionOn);
    f.Method("Reset", [this] { Reset(); });
}

}  // namespace varn
