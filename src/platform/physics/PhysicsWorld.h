// The scene's physics on the ground plane (world x, z) on Box2D: colliders and bodies, trigger
// enter calls, layers, the character controller's moves, and ray and circle queries.
//
// Each fixed step: bodies are brought in line with their transforms (layer, shape and kind changes
// count from here), fast triggers are swept along their paths, Box2D steps, bodies under physics
// write their positions back, then OnTriggerEnter reaches the components of both objects of every
// pair of colliders that began to overlap (one of them a trigger, their layers meeting): once per
// overlap, again after they part and meet again. The trigger's object hears first; each call is
// made only while both colliders are still in the world and neither object is inactive or marked
// for destruction. Every component of the object hears it, a disabled one too.
//
// Colliders on objects that move (by code, a Body or a CharacterController) are backed by dynamic
// bodies, obstacles by static ones, so a trigger meets whatever enters it, moving or not; two
// colliders that have never moved do not meet. Add the world to the scene before its objects.
//
// Inside, one file per part: BodyTable (the records, their handles and fixtures), RestingBodies (the
// sleep of bodies at rest), SweepQueue (fast triggers swept along their paths), TriggerDispatch (the
// enter calls) and IgnoreFilter (bodies that pass through each other); this file runs the step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneSystem.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RaycastHit.h"

namespace varn {

class Body;
class CharacterController;
class Collider;
class GameObject;
class Scene;

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Layers layers = Layers());
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The scene's physics world, or null when it has none.
    static PhysicsWorld* Of(const Scene& scene);

    float gravity = 9.81f;   // units per second squared, pulling bodies down to the ground
    float groundHeight = 0;  // the height y of the ground

    const Layers& GetLayers() const;
    void SetLayers(Layers layers);  // counts from the next step

    void FixedStep(Scene& scene, float dt) override;

    // The nearest collider the ray meets along the ground within maxDistance, among the layers in
    // layerMask; triggers only when asked. Positions are those of the last step (colliders enabled
    // since are where they were enabled). A collider the ray starts inside is not met.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = Layers::kAll, bool hitTriggers = false) const;
    // Every collider overlapping a disc on the ground, in no set order.
    std::vector<Collider*> OverlapCircle(Vector3 centre, float radius, uint32_t layerMask = Layers::kAll,
                                         bool hitTriggers = true) const;

    // Puts obj at `position` at once, as a placement rather than a move: on the next step neither it
    // nor what hangs under it sweeps the way between or meets a trigger on it; where it lands counts.
    void Teleport(GameObject& obj, Vector3 position);

    // The colliders of `mover` (its own, not its children's) never meet those of `other` and of what
    // hangs under it, until set again (null: they meet everything again) or `mover` leaves the world.
    // A gun's shot passes through the body that fired it.
    void IgnoreCollisions(GameObject& mover, const GameObject* other);

    // A body at rest (grounded or without gravity, lying exactly still) sleeps: the step passes it
    // by until code changes its velocity, object or colliders, or something solid pushes into it.
    bool Sleeping(const Body& body) const;

    size_t BodyCount() const;     // Box2D bodies, static ones included
    size_t DynamicCount() const;  // of which dynamic

private:
    friend class Body;
    friend class CharacterController;
    friend class Collider;
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Attach(Body& body);
    void Detach(Body& body);
    void BodyChanged(const Body& body);
    void ColliderChanged(const Collider& collider);
    void MoveController(CharacterController& controller, Vector3 delta);

    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace varn
