// A gun model: turns a request to shoot at a point into a pooled bullet with spread, a spent shell,
// a muzzle flash and the gun's sound. Its id is read from its object's name ("Gun" + two digits).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace varn {

class Animator;
class GameObject;
class SoundElement;
class Transform;

class Gun : public Component {
public:
    static constexpr float kAimSpread = 0.4f;        // each axis of the aim point, either way
    static constexpr float kBigScale = 1.5f;         // enemy shots are larger...
    static constexpr float kBigSpeedFactor = 0.45f;  // ...and slower
    static constexpr int kPlayerShotLayer = 13;
    static constexpr int kEnemyShotLayer = 14;
    static constexpr float kDropSpeed = 5;

    // Authored.
    Ref<Transform> firingLoc;  // the muzzle
    std::string ammoName;      // pool tag of the bullet
    Ref<Transform> ShellLoc;   // the ejection port; shells fly along its forward axis
    Ref<GameObject> gunShell;  // optional shell template (a body)
    float shellVel = 2;
    Ref<Animator> gunFlash;  // optional
    float flashSpeed = 1;
    bool fireStraight = false;  // along the muzzle's up axis instead of at the target
    float firingRate = 1;

    Ref<SoundElement> gunSound;  // the element on the gun's own object, found when enabled

    void OnEnable() override;
    void Describe(Fields& f) override;

    // One shot; the bullet taken from the pool, or null when the pool gave none.
    GameObject* ShootTowardsLoc(Vector3 target, bool bigAndSlow);
    GameObject* spawnBullet(Vector3 position, Quaternion rotation);
    GameObject* spawnShell();
    void SetGunSound(bool on);
    void Drop();

    // -1 (and an error) when the object's name does not carry two digits after "Gun".
    int Id() const;
    int Index() const { return Id() / 10; }
    // The body that fires it: the character whose hand holds it, or its own object (a post).
    const GameObject& Holder() const;

    // How far its bullet flies: the flight of its pool's template, 0 when it has none.
    float Reach() const;

private:
    void PlayShotSound();
    std::string ShooterName() const;
};

}  // namespace varn
