// Bodies at rest. A body under physics that lay exactly still for a few steps, grounded or held up
// without gravity, sleeps: Box2D does not solve it and the step passes it by until code changes
// something that could move it (its transform or its parent's, layer, velocity, kinematic or gravity
// flag, a collider's shape) or something solid pushes into it. An obstacle whose transform stood
// still for a few steps rests the same way. The step walks only the records listed awake, in index
// order. A sleeper is not looked at each step: its object tells of a move or a new layer, its Body
// and colliders of new values, and only those are compared with how it fell asleep.
// Internal to platform/physics.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/ObjectWatcher.h"
#include "platform/physics/BodyTable.h"

namespace varn {

class RestingBodies final : public ObjectWatcher {
public:
    explicit RestingBodies(BodyTable& table) : table(table) {}
    ~RestingBodies();  // its sleepers' objects stop telling it of changes
    RestingBodies(const RestingBodies&) = delete;
    RestingBodies& operator=(const RestingBodies&) = delete;

    // The records the step walks, in index order once WatchSleeping has run.
    const std::vector<uint32_t>& Awake() const { return awake; }

    void ListAwake(BodyRecord& r);
    // Wakes r if it sleeps; a body awake starts counting its still steps again.
    void Wake(BodyRecord& r);
    // Takes r off the lists before its record is freed.
    void Forget(const BodyRecord& r);
    // Code changed a value of r's Body or colliders: if r sleeps, the next step looks at it.
    void Suspect(BodyRecord& r);

    // Before the step: wakes the sleepers that code changed so that something could move them (all
    // of them when the layers changed) and puts the awake list in order.
    void WatchSleeping(bool layersChanged);
    // After the step: wakes the sleepers Box2D woke (something solid pushed into them), looking
    // only among the bodies of `met` (user data, emptied here) and those touching one it wakes.
    void RouseWhereBox2DWoke(std::vector<uintptr_t>& met);
    // After the write-back of a driven body: counts its still steps and puts it to sleep after a few.
    void NoteRest(BodyRecord& r, const Body& rigid, Vector3 before);
    // After an obstacle's sync: one whose transform stood still a few steps rests too, so that the
    // step stops bringing it in line with a transform that does not move.
    void NoteStill(BodyRecord& r);
    // Drops the records that fell asleep this step from the awake list.
    void DropSleepers();

private:
    void ObjectChanged(GameObject& obj) override;

    // Where a transform stands, in its own values and its parent's world ones.
    struct Pose {
        const Transform* parent = nullptr;
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale;
        Vector3 parentPosition;
        Quaternion parentRotation;
        Vector3 parentScale;
    };
    // A sleeping record and what it was like when it fell asleep.
    struct Sleeper {
        uint32_t record;
        uint32_t changes;  // its transform's change count at rest
        const b2Body* body;
        const Transform* transform;
        const GameObject* object;
        const Body* rigid;         // null for an obstacle
        const Collider* collider;  // its only collider; null when it has several
        int layer;
        bool gravity;
        ColliderParams params;
        Pose pose;
    };

    static Pose PoseOf(const Transform& t);
    std::vector<Sleeper>& ListOf(const BodyRecord& r) { return r.standing ? standing : sleeping; }
    void Rouse(BodyRecord& r);
    void Sleep(BodyRecord& r, const Body* rigid);
    // Takes the sleeper at `at` off its list; the last one takes its place.
    void Unlist(std::vector<Sleeper>& list, size_t at);
    bool Disturbed(Sleeper& w);
    bool Moved(const Transform& t, const Pose& rest);
    static uint32_t Settled(const Transform& t);
    const Pose& ParentPose(const Transform& parent);
    void RouseAll(std::vector<Sleeper>& list);

    BodyTable& table;
    std::vector<uint32_t> awake;
    std::vector<Sleeper> sleeping;   // bodies under physics, in no set order
    std::vector<Sleeper> standing;   // obstacles, which Box2D never wakes
    std::vector<uint32_t> suspects;  // sleepers changed by code since the last step
    bool awakeUnsorted = false;
    bool fellAsleep = false;  // a record of the awake list fell asleep since the last drop
    const Transform* watchedParent = nullptr;
    Pose watchedPose;
};

}  // namespace varn
