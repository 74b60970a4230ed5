// A pooled shot: flies straight along its forward axis, bursts on the first contact its layer
// allows or at its set distance, and leaves a pooled explosion. It never damages anything itself.
#pragma once

#include <string>

#include "data/IPoolObject.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class TrailRenderer;

class Bullet : public Component, public IPoolObject {
public:
    static constexpr float kStartTrailTime = 0.2f;  // trail seconds at speed factor 1

    // Authored.
    float speed = 20;  // units per second at speed factor 1
    std::string explosionName;
    float DisToTravel = 20;  // longest flight from the spawn point
    Ref<TrailRenderer> trail;
    bool ExplosionOnEnd = false;  // burst at ExplosionDis or the end of the flight
    float ExplosionDis = 5;       // kept across spawns: enemy guns overwrite it per shot

    std::string source;  // the gun that fired it, passed on to its blast; cleared by every spawn

    void onSpawned() override;
    // A bullet placed by hand flies from where it starts; a pooled one was reset when spawned.
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void Describe(Fields& f) override;

    void SetSpeedFactor(float factor);
    void ExplodeAndDeActivate();
    GameObject* SpawnExplosion();

    float SpeedFactor() const { return _speedFactor; }
    Vector3 StartPos() const { return _startPos; }

private:
    void StartFlight();
    bool Flying() const;

    Vector3 _startPos;
    Vector3 _startScale = Vector3::One();
    float _speedFactor = 1;
    bool spawned = false;
};

}  // namespace varn
