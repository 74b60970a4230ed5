/*
 * Carries out a shot and the effects around it. ShootTowardsLoc scatters the aim point, takes a
 * bullet from the pool, then adjusts it for the side that fired, and that order matters because
 * spawning resets the bullet. Shell, flash and sound follow even when no bullet came. The gun
 * finds out who holds it by walking up its parents, so the answers change when it is handed over
 * or dropped.
 */
#include "combat/Gun.h"

#include <cctype>

#include "audio/SoundElement.h"
#include "battlefield/VarnGroundManager.h"
#include "combat/Bullet.h"
#include "combat/Destructable.h"
#include "combat/GunHandler.h"
#include "combat/VarnGunMachineEnemy.h"
#include "data/ObjectPoolManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Gun>("Gun");
constexpr int kDebrisLayer = 5;  // dropped guns fall against cover, nothing else
}  // namespace

void Gun::Describe(Fields& f) {
    f.Field("firingLoc", firingLoc);
    f.Field("ammoName", ammoName);
    f.Field("ShellLoc", ShellLoc);
    f.Field("gunShell", gunShell);
    f.Field("shellVel", shellVel);
    f.Field("gunFlash", gunFlash);
    f.Field("flashSpeed", flashSpeed);
    f.Field("fireStraight", fireStraight);
    f.Field("firingRate", firingRate);
}

void Gun::OnEnable() {
    // Sent again on each enable, so the animator has the authored speed before the next flash.
    if (gunFlash) gunFlash->SetFloat("flshspeed", flashSpeed);
    gunSound = Ref<SoundElement>(GetComponent<SoundElement>());
}

int Gun::Id() const {
    const std::string& name = GetGameObject()->name;
    // Only the first five characters count, so a suffix after the digits does no harm. The cast is
    // needed because isdigit is undefined for negative char values.
    if (name.size() < 5 || name.compare(0, 3, "Gun") != 0 ||
        !std::isdigit(static_cast<unsigned char>(name[3])) ||
        !std::isdigit(static_cast<unsigned char>(name[4]))) {
        Log::Error(GetGameObject()->Path() +
                   ": a gun's name must be \"Gun\" and two digits; its id cannot be read");
        return -1;
    }
    // "Gun23" gives 2 * 10 + 3 = 23, and Index() then gives the family, 2.
    return (name[3] - '0') * 10 + (name[4] - '0');
}

GameObject* Gun::ShootTowardsLoc(Vector3 target, bool bigAndSlow) {
    // Drawn on every shot, also when firing straight, so a seed gives the same fight either way.
    Random& random = Engine().GameRandom();
    // Three separate statements fix the order of the draws; as arguments of one call they could be
    // evaluated in any order, and a seed would no longer repeat a fight.
    const float ox = random.Range(-kAimSpread, kAimSpread);
    const float oy = random.Range(-kAimSpread, kAimSpread);
    const float oz = random.Range(-kAimSpread, kAimSpread);
    const Vector3 aim = target + Vector3(ox, oy, oz);
    const Vector3 muzzle = firingLoc ? firingLoc->Position() : GetTransform()->Position();
    // Without a muzzle there is no up axis to follow, so a straight-firing gun falls back to
    // aiming.
    const Vector3 dir = fireStraight && firingLoc ? firingLoc->Up() : (aim - muzzle).Normalized();

    GameObject* bullet = spawnBullet(muzzle, Quaternion::LookRotation(dir, Vector3::Up()));
    Engine().Trace().Emit("shot",
                          {{"gun", GetGameObject()->name}, {"side", bigAndSlow ? "enemy" : "player"}});
    if (bullet) {
        // Fired from inside its own post or soldier, the shot must not burst on him.
        if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) world->IgnoreCollisions(*bullet, &Holder());
        Bullet* flight = bullet->GetComponent<Bullet>();
        // Written after the spawn, which clears source in StartFlight.
        if (flight) flight->source = ShooterName();
        if (bigAndSlow) {
            // Multiplying does not build up over reuses, because each spawn puts the scale back to
            // 1: a big shot is 1.5, not 2.25 the second time.
            bullet->transform.SetLocalScale(bullet->transform.LocalScale() * kBigScale);
            if (flight) {
                flight->SetSpeedFactor(kBigSpeedFactor);
                // Measured to the scattered aim point, not the target itself. It matters only to
                // bullets with ExplosionOnEnd, and DisToTravel still limits it.
                flight->ExplosionDis =
                    Vector3::Distance(muzzle, aim);  // an exploding shell bursts at the aim point
            }
            bullet->SetLayer(kEnemyShotLayer);
        } else {
            // Both branches set the layer, since a reused bullet may still carry the one from its
            // last shot.
            bullet->SetLayer(kPlayerShotLayer);
        }
    }
    spawnShell();
    if (gunFlash) gunFlash->Play("flash", 0, 0);
    PlayShotSound();
    return bullet;
}

const GameObject& Gun::Holder() const {
    // Starts at the parent and stops at the nearest GunHandler, so a gun in a hand yields the
    // whole character, not the hand.
    for (const Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
        if (t->gameObject->GetComponent<GunHandler>()) return *t->gameObject;
    }
    return *GetGameObject();
}

float Gun::Reach() const {
    // Reads the pool's template, so no bullet has to be spawned to learn the range; a missing pool
    // manager, template or Bullet gives 0.
    const ObjectPoolManager* pools = ObjectPoolManager::Instance.Get();
    const GameObject* ammo = pools ? pools->FindPrefabInPool(ammoName) : nullptr;
    const Bullet* bullet = ammo ? ammo->GetComponent<Bullet>() : nullptr;
    return bullet ? bullet->DisToTravel : 0;
}

// "Gun11 of Rifleman": the gun and the character holding it; a post's gun is its own holder.
std::string Gun::ShooterName() const {
    for (const Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
        if (t->gameObject->GetComponent<Destructable>())
            return GetGameObject()->name + " of " + t->gameObject->name;
    }
    // Reached only when no parent has health, so a carried gun is named after its carrier first.
    if (GetComponent<VarnGunMachineEnemy>()) return GetGameObject()->name + " of MgPost";
    return GetGameObject()->name;
}

void Gun::PlayShotSound() {
    if (!gunSound) return;
    // A single-shot gun restarts its sound per shot; an automatic one runs on across shots.
    if (Index() == 0) {
        gunSound->PlaySound();
    } else {
        gunSound->PlayLoopSound();
    }
}

GameObject* Gun::spawnBullet(Vector3 position, Quaternion rotation) {
    if (!ObjectPoolManager::Instance) {
        Log::Warning(DebugName() + ": no ObjectPoolManager in the scene; the shot has no bullet");
        return nullptr;
    }
    return ObjectPoolManager::Instance->SpawnFromPool(ammoName, position, rotation);
}

GameObject* Gun::spawnShell() {
    if (!gunShell || !ShellLoc) return nullptr;
    VarnGroundManager* ground = VarnGroundManager::Instance();
    // The ground manager supplies the shell when there is one; otherwise a new copy is made.
    // Either way its velocity is set below.
    GameObject* shell = ground ? &ground->ThrowSpentShell(*gunShell, ShellLoc->Position())
                               : Instantiate(*gunShell, ShellLoc->Position(), Quaternion::Identity());
    if (Body* body = shell->GetComponent<Body>()) body->SetVelocity(ShellLoc->Forward() * shellVel);
    return shell;
}

void Gun::SetGunSound(bool on) {
    // Only switching off acts here; the sound starts with a shot, in PlayShotSound.
    if (!on && gunSound) gunSound->StopSound();
}

void Gun::Drop() {
    GetGameObject()->SetLayer(kDebrisLayer);
    Body* body = GetComponent<Body>();
    // A gun that is picked up and dropped again already has its body and collider, so they are
    // added only when absent.
    if (!body) body = GetGameObject()->AddComponent<Body>();
    if (!GetComponent<BoxCollider>())
        GetGameObject()->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 1.2f});
    body->SetVelocity(GetTransform()->Forward() * kDropSpeed);
}

}  // namespace varn
