// What the physics world keeps per collider and per object: plain records in the body table, found
// through generation-checked handles. Internal to platform/physics.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderParams.h"
#include "platform/physics/GroundShape.h"

namespace varn {

// Static: an obstacle that never moved. Follower: a dynamic body put where its transform is each
// step. Driven: a dynamic body that Box2D moves by its Body's velocity, written back after the step.
enum class Motion { Static, Follower, Driven };

struct ColliderSlot {
    uint32_t generation = 0;
    bool live = false;
    Ref<Collider> collider;
    uint32_t record = 0;
    std::vector<b2Fixture*> fixtures;
    ColliderParams params;
    bool trigger = false;
    float minHalfWidth = 0;
    bool reportedBadShape = false;
    bool changed = false;  // a shape value was set since the fixtures were last looked at
};

// One Box2D body per object with colliders or a Body: its fixtures are the object's colliders.
struct BodyRecord {
    uint32_t generation = 0;
    bool live = false;
    Ref<GameObject> object;
    const GameObject* key = nullptr;
    b2Body* body = nullptr;
    std::vector<uint32_t> colliders;
    bool shapeChanged = false;  // one of its colliders was marked changed since the last sync
    int controllers = 0;
    Ref<Body> rigid;
    Motion motion = Motion::Static;
    bool moved = false;  // once moved, it stays dynamic
    int layer = 0;
    Quaternion rotation;  // the world rotation and scale the frame was taken from
    Vector3 scale;
    uint32_t poseChanges = 0;  // the transform's change count when they were last compared
    // Now: its rest is worked out from rotation and yaw only when asked for (BodyTable::Frame), since
    // most turns are upright ones that never need it.
    GroundFrame frame;
    bool restKnown = false;
    GroundFrame builtFrame;     // when the fixtures were last built
    Vector3 builtAxes[3];       // where builtFrame's rest sends the right, up and forward axes
    bool builtUpright = false;  // builtFrame was taken from an upright rotation
    float yaw = 0;
    Vector3 written;          // under physics: the position last written back
    Ref<GameObject> ignored;  // its colliders never meet this object's nor its children's
    bool placed = false;      // teleported since the last step: it sweeps from placedAt, not its body
    b2Vec2 placedAt{0, 0};
    // At rest: Box2D does not solve it and the step passes it by until something could move it.
    bool asleep = false;
    bool listedAwake = false;  // in the list of records the step walks
    int stillSteps = 0;
    uint32_t sleeperAt = 0;      // asleep: its place in the resting bodies' list
    bool standing = false;       // asleep as an obstacle, not as a body under physics
    bool suspect = false;        // asleep: code changed something of it since the last step
    uint32_t syncedChanges = 0;  // an obstacle's transform change count at its last sync
};

// Whether mover's colliders are set to pass through other's (its object or one under it).
inline bool Ignores(const BodyRecord& mover, const BodyRecord& other) {
    const GameObject* ignored = mover.ignored.Get();
    const GameObject* obj = other.object.Get();
    return ignored && obj && obj->transform.IsChildOf(&ignored->transform);
}

inline bool PassThrough(const BodyRecord& a, const BodyRecord& b) {
    return Ignores(a, b) || Ignores(b, a);
}

}  // namespace varn
