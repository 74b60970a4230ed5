// A pooled blast: while its trigger is live it damages every character that enters it (the player
// at most once, after which it hurts nobody), then it goes harmless and frees itself.
#pragma once

#include <string>

#include "data/IPoolObject.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class Body;
class GameObject;

class Explosion : public Component, public IPoolObject {
public:
    // Authored.
    float damage = 1;
    Ref<Collider> colder;               // the damage trigger
    Ref<GameObject> WarningCircle;      // optional ground marker, shown while the trigger is live
    Ref<Body> rb;                       // on the template; not used here
    float deactivationTime = 2;         // seconds after spawn: the blast is freed
    float colliderDeativationTime = 3;  // seconds after spawn: the trigger goes off
    float shake = 0;                    // pixels the screen shakes when it goes off; 0: none

    // What set the blast off, as the trace names it ("Gun11 of Rifleman", "Mine"); cleared by
    // every spawn, so whoever spawns it sets it after. Empty: the blast's own name.
    std::string source;

    // Each spawn arms the blast and schedules its own two steps; what an earlier spawn left
    // pending is cancelled first, so a reused blast is never switched off early.
    void onSpawned() override;
    void OnTriggerEnter(Collider& other) override;
    void Describe(Fields& f) override;

    void setCollider(bool on);
    void SetWarningCircle(bool on);
    void Deactivate();
    void DeactivateCollider();

    bool Live() const;
    std::string Source() const;
};

}  // namespace varn
