/*
 * Moves a shot each frame and checks at each fixed update whether its flight is over. A pool spawn
 * and a hand-placed start both lead to StartFlight, which wipes what an earlier shot left, so a
 * shooter must set source, scale and speed factor after spawning. A contact or the distance check
 * then ends the flight by switching the object off, and a burst first hands source on to the
 * blast.
 */
#include "combat/Bullet.h"

#include "combat/Explosion.h"
#include "data/ObjectPoolManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"
#include "platform/render/TrailRenderer.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Bullet>("Bullet");
constexpr float kMinBlastScale = 0.61f;
constexpr float kMaxBlastScale = 0.99f;
}  // namespace

void Bullet::Describe(Fields& f) {
    f.Field("speed", speed);
    f.Field("explosionName", explosionName);
    f.Field("DisToTravel", DisToTravel);
    f.Field("trail", trail);
    f.Field("ExplosionOnEnd", ExplosionOnEnd);
    f.Field("ExplosionDis", ExplosionDis);
}

void Bullet::onSpawned() {
    spawned = true;
    StartFlight();
}

void Bullet::OnStart() {
    // By now a pooled bullet's shooter may have set its source and speed, which a second reset
    // would wipe.
    if (!spawned) StartFlight();
}

void Bullet::StartFlight() {
    _startPos = GetTransform()->Position();
    source.clear();
    GetTransform()->SetLocalScale(_startScale);
    if (Body* body = GetComponent<Body>()) body->SetVelocity(Vector3::Zero());
    _speedFactor = 1;
    if (trail) trail->time = kStartTrailTime;
}

void Bullet::SetSpeedFactor(float factor) {
    _speedFactor = factor;
    // Keeps the streak's length: at speed 20 and factor 0.45 the trail lasts about 0.44 s at 9
    // units per second, 4 units as at full speed. A factor of 0 must not reach the division.
    if (trail && factor > 0) trail->time = kStartTrailTime / factor;
}

void Bullet::OnUpdate() {
    GetTransform()->Translate(GetTransform()->Forward() * (speed * _speedFactor * GetTime().deltaTime));
}

void Bullet::OnFixedUpdate() {
    const float d = Vector3::Distance(_startPos, GetTransform()->Position());
    // The full distance is tested first, so it caps ExplosionDis: with 20 and 30 the shell bursts
    // at 20.
    if (d >= DisToTravel) {
        if (ExplosionOnEnd) {
            ExplodeAndDeActivate();
        } else {
            GetGameObject()->SetActive(false);
        }
    } else if (ExplosionOnEnd && d >= ExplosionDis) {
        ExplodeAndDeActivate();
    }
}

bool Bullet::Flying() const {
    return GetGameObject()->ActiveInHierarchy();
}

void Bullet::OnTriggerEnter(Collider&) {
    // Several contacts of one step reach a bullet that has already burst: it bursts once.
    if (Flying()) ExplodeAndDeActivate();
}

void Bullet::ExplodeAndDeActivate() {
    SpawnExplosion();
    GetGameObject()->SetActive(false);
}

GameObject* Bullet::SpawnExplosion() {
    if (!ObjectPoolManager::Instance) return nullptr;
    GameObject* blast = ObjectPoolManager::Instance->SpawnFromPool(explosionName, GetTransform()->Position(),
                                                                   Quaternion::Identity());
    if (blast) {
        const float s = Engine().GameRandom().Range(kMinBlastScale, kMaxBlastScale);
        blast->transform.SetLocalScale({s, s, s});
        // Must follow the spawn, since Explosion::onSpawned clears source.
        if (Explosion* explosion = blast->GetComponent<Explosion>(); explosion && !source.empty())
            explosion->source = source;
    }
    return blast;
}

}  // namespace varn
