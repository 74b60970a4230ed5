/*
 * Counts damage up against fixed hit points instead of counting health down. TakeDamage adds the
 * amount, traces the hit, then either calls Die or raises OnHit. Reset zeroes the count, so the
 * same character can be hurt and die again.
 */
#include "combat/Destructable.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Destructable>("Destructable");

// Which side a character fights on, by its physics layer (the trace's "side").
const char* Side(const GameObject& o) {
    return o.Layer() == 8 ? "player" : o.Layer() == 9 ? "enemy" : "other";
}
}  // namespace

float Destructable::HitPointsRemaining() const {
    const float left = hitPoints - damageTaken;
    return left > 0 ? left : 0;
}

void Destructable::Die() {
    Engine().Trace().Emit("death", {{"who", GetGameObject()->name}, {"side", Side(*GetGameObject())}});
    OnDeath.Invoke();
}

void Destructable::TakeDamage(float amount, const std::string& by) {
    // Hits on a dead character stop here, so further damage cannot raise OnDeath again before a
    // Reset.
    if (!IsAlive() || ProtectionOn) return;
    damageTaken += amount;
    Engine().Trace().Emit("hit", {{"who", GetGameObject()->name},
                                  {"side", Side(*GetGameObject())},
                                  {"damage", amount},
                                  {"by", by.empty() ? "unknown" : by},
                                  {"health", HitPointsRemaining()},
                                  {"max", hitPoints}});
    // With 100 hit points and 90 already taken, a hit of 25 brings damageTaken to 115; the
    // remainder is clamped to 0 and Die runs.
    if (HitPointsRemaining() <= 0) {
        Die();
        return;
    }
    OnHit.Invoke();
}

void Destructable::Reset() {
    // ProtectionOn is left as it was; only the damage is undone.
    damageTaken = 0;
    Engine().Trace().Emit("heal", {{"who", GetGameObject()->name}, {"side", Side(*GetGameObject())}});
    OnReset.Invoke();
}

void Destructable::Describe(Fields& f) {
    f.Field("hitPoints", hitPoints);
    f.Field("ProtectionOn", ProtectionOn);
    f.Method("Reset", [this] { Reset(); });
}

}  // namespace varn
