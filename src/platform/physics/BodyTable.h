// The physics world's records: one per collider and one per object that has colliders or a Body,
// each backed by a Box2D body, kept in slot tables with free lists and found by generation-checked
// handles (Box2D's user data carries those, never a pointer). Builds the fixtures of a collider from
// its outline and filters them by layer. Internal to platform/physics.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/BodyRecord.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsHandle.h"

namespace varn {

class BodyTable {
public:
    BodyTable(b2World& world, const Layers& layers) : world(world), layers(layers) {}
    BodyTable(const BodyTable&) = delete;
    BodyTable& operator=(const BodyTable&) = delete;

    // ---- finding

    ColliderSlot* SlotAt(PhysicsHandle h);
    const ColliderSlot* SlotAt(PhysicsHandle h) const;
    Collider* Resolve(uintptr_t packed) const;  // the collider a fixture's handle names, or null
    const BodyRecord* RecordAt(PhysicsHandle h) const;
    const BodyRecord* RecordOf(const b2Fixture& f) const;
    BodyRecord* Find(const GameObject& obj);
    const BodyRecord* Find(const GameObject& obj) const;
    uint32_t IndexOf(const BodyRecord& r) const { return static_cast<uint32_t>(&r - records.data()); }
    BodyRecord& Record(uint32_t index) { return records[index]; }
    const BodyRecord& Record(uint32_t index) const { return records[index]; }
    ColliderSlot& Slot(uint32_t index) { return colliders[index]; }
    const ColliderSlot& Slot(uint32_t index) const { return colliders[index]; }

    // ---- making and freeing (a new record or slot may move the others: take references after)

    BodyRecord& Create(GameObject& obj);  // a static body where obj stands
    void Release(BodyRecord& r);
    uint32_t NewSlot(uint32_t record, Collider& c);
    void FreeSlot(uint32_t index);

    // ---- fixtures, layers and motion

    void BuildFixtures(ColliderSlot& s, PhysicsHandle handle, BodyRecord& r, const Collider& c);
    void DestroyFixtures(ColliderSlot& s);
    b2Filter FilterFor(int layer) const;
    void Refilter(BodyRecord& r) const;
    static void TakeLayer(BodyRecord& r, const GameObject& obj);
    // The world rotation and scale the record's frame and yaw are taken from.
    static void TakePose(BodyRecord& r, Quaternion rotation, Vector3 scale);
    // The frame of the pose taken last, its rest worked out on the first call after the take.
    static const GroundFrame& Frame(BodyRecord& r);
    // The frame taken now is the one the fixtures are built in.
    static void KeepBuiltFrame(BodyRecord& r);
    static Motion WantedMotion(const BodyRecord& r);
    void SetMotion(BodyRecord& r, Motion m) const;
    // The narrowest half width of the record's shapes, or -1 when it has none in the world.
    float SweepWidth(const BodyRecord& r) const;

private:
    b2World& world;
    const Layers& layers;
    std::vector<ColliderSlot> colliders;
    std::vector<uint32_t> freeColliders;
    std::vector<BodyRecord> records;
    std::vector<uint32_t> freeRecords;
    std::unordered_map<const GameObject*, uint32_t> recordOf;
};

}  // namespace varn
