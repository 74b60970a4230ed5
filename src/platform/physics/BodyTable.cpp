/*
 * Ties game objects and colliders to Box2D bodies and fixtures. A record and its body come first,
 * a collider slot then points at the record by index, and only then can the collider's outline
 * become fixtures on that body; taking things down runs the other way. The pose copied into a
 * record decides the frame its outlines are worked out in, and its layer decides their filter.
 */
#include "platform/physics/BodyTable.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/ContactRecorder.h"
#include "platform/physics/GroundPlane.h"

namespace varn {

namespace {
// Hands out the index freed last before it grows the vector: with 3 slots, and 0 and then 2 freed,
// it gives 2, then 0, then 3. A reused slot still holds its old generation, which the caller must
// read.
template <class T>
uint32_t Allocate(std::vector<T>& slots, std::vector<uint32_t>& free) {
    if (!free.empty()) {
        const uint32_t i = free.back();
        free.pop_back();
        return i;
    }
    slots.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
}

// CreateFixture clones the shape, so both shapes can live on this stack. piece.count may not go
// above 8.
b2Fixture* AddPiece(b2Body* body, const GroundPiece& piece, b2FixtureDef def) {
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (piece.circle) {
        circle.m_p = ToB2(piece.centre);
        circle.m_radius = piece.radius;
        def.shape = &circle;
    } else {
        b2Vec2 points[8];
        for (int i = 0; i < piece.count; ++i) points[i] = ToB2(piece.points[i]);
        polygon.Set(points, piece.count);
        def.shape = &polygon;
    }
    return body->CreateFixture(&def);
}
}  // namespace

// ---- finding

ColliderSlot* BodyTable::SlotAt(PhysicsHandle h) {
    if (!h || h.index >= colliders.size()) return nullptr;
    ColliderSlot& s = colliders[h.index];
    // A freed slot keeps its generation until it is used again, so the generation alone would
    // still accept an old handle; live has to agree.
    return s.live && s.generation == h.generation ? &s : nullptr;
}

const ColliderSlot* BodyTable::SlotAt(PhysicsHandle h) const {
    return const_cast<BodyTable*>(this)->SlotAt(h);
}

Collider* BodyTable::Resolve(uintptr_t packed) const {
    const ColliderSlot* s = SlotAt(PhysicsHandle::Unpack(packed));
    return s ? s->collider.Get() : nullptr;
}

const BodyRecord* BodyTable::RecordAt(PhysicsHandle h) const {
    if (!h || h.index >= records.size()) return nullptr;
    const BodyRecord& r = records[h.index];
    return r.live && r.generation == h.generation ? &r : nullptr;
}

const BodyRecord* BodyTable::RecordOf(const b2Fixture& f) const {
    // The body's user data names the record, while a fixture's names a collider slot.
    return RecordAt(PhysicsHandle::Unpack(HandleOf(*f.GetBody())));
}

BodyRecord* BodyTable::Find(const GameObject& obj) {
    auto it = recordOf.find(&obj);
    if (it == recordOf.end()) return nullptr;
    BodyRecord& r = records[it->second];
    // The map key is a bare address, which a later object can come to share, so the record must
    // also still refer to obj.
    return r.live && r.object.Get() == &obj ? &r : nullptr;
}

const BodyRecord* BodyTable::Find(const GameObject& obj) const {
    return const_cast<BodyTable*>(this)->Find(obj);
}

// ---- making and freeing

BodyRecord& BodyTable::Create(GameObject& obj) {
    const uint32_t index = Allocate(records, freeRecords);
    BodyRecord& r = records[index];
    // The next generation is computed before the assignment wipes the record, so handles to the
    // slot's former holder stop matching.
    r = BodyRecord{PhysicsHandle::Next(r.generation)};
    r.live = true;
    r.object = Ref<GameObject>(&obj);
    // Kept apart from the Ref so that Release can erase the map entry without the object.
    r.key = &obj;
    TakeLayer(r, obj);
    TakePose(r, obj.transform.Rotation(), obj.transform.LossyScale());
    r.poseChanges = obj.transform.Changes();
    KeepBuiltFrame(r);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = Ground(obj.transform.Position());
    def.angle = BodyAngle(r.yaw);
    def.fixedRotation = true;
    def.allowSleep = false;
    def.gravityScale = 0;
    def.userData.pointer = PhysicsHandle(index, r.generation).Packed();
    r.body = world.CreateBody(&def);
    recordOf[&obj] = index;
    return r;
}

// DestroyBody frees the body's fixtures too, so collider slots that list them must be cleared
// beforehand. Box2D forbids the call inside a step's callbacks.
void BodyTable::Release(BodyRecord& r) {
    world.DestroyBody(r.body);
    recordOf.erase(r.key);
    const uint32_t index = IndexOf(r);
    r = BodyRecord{r.generation};
    freeRecords.push_back(index);
}

uint32_t BodyTable::NewSlot(uint32_t record, Collider& c) {
    const uint32_t index = Allocate(colliders, freeColliders);
    ColliderSlot& s = colliders[index];
    s = ColliderSlot{PhysicsHandle::Next(s.generation)};
    s.live = true;
    s.collider = Ref<Collider>(&c);
    s.record = record;
    return index;
}

// Drops the fixture list without destroying what is on it, so call DestroyFixtures first while the
// body lives.
void BodyTable::FreeSlot(uint32_t index) {
    ColliderSlot& s = colliders[index];
    s = ColliderSlot{s.generation};
    freeColliders.push_back(index);
}

// ---- fixtures, layers and motion

void BodyTable::DestroyFixtures(ColliderSlot& s) {
    b2Body* body = records[s.record].body;
    for (b2Fixture* f : s.fixtures) body->DestroyFixture(f);
    s.fixtures.clear();
}

void BodyTable::BuildFixtures(ColliderSlot& s, PhysicsHandle handle, BodyRecord& r, const Collider& c) {
    DestroyFixtures(s);
    s.params = c.Params();
    s.trigger = s.params.trigger;
    const GroundShape shape = c.Outline(Frame(r));
    s.minHalfWidth = shape.minHalfWidth;
    if (!shape.Finite()) {
        // Logged once per bad spell: a rebuild with a finite shape arms the message again.
        if (!s.reportedBadShape) {
            Log::Error("physics: " + c.DebugName() +
                       " has a shape that is not finite (check its size and the " +
                       "object's scale); it takes no part until that changes");
        }
        s.reportedBadShape = true;
        return;
    }
    s.reportedBadShape = false;
    b2FixtureDef def;
    def.isSensor = s.trigger;
    def.filter = FilterFor(r.layer);
    def.friction = 0;
    def.restitution = 0;
    def.density = 1;
    // Every piece carries the same handle, so a contact on any of them resolves to the one
    // collider.
    def.userData.pointer = handle.Packed();
    for (int i = 0; i < shape.count; ++i) s.fixtures.push_back(AddPiece(r.body, shape.pieces[i], def));
}

b2Filter BodyTable::FilterFor(int layer) const {
    const int l = Layers::Valid(layer) ? layer : 0;
    b2Filter f;
    f.categoryBits = static_cast<uint16_t>(Layers::Bit(l));
    f.maskBits = static_cast<uint16_t>(layers.Mask(l));
    // Group 0 leaves it to the bits: two fixtures meet only if each one's mask holds the other's
    // category.
    f.groupIndex = 0;
    return f;
}

void BodyTable::Refilter(BodyRecord& r) const {
    const b2Filter filter = FilterFor(r.layer);
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) f->SetFilterData(filter);
}

void BodyTable::TakeLayer(BodyRecord& r, const GameObject& obj) {
    r.layer = obj.Layer();
    if (!Layers::Valid(r.layer)) {
        Log::Warning("physics: " + obj.Path() + " is on layer " + std::to_string(r.layer) +
                     ", outside 0..15; it counts as layer 0");
    }
}

void BodyTable::TakePose(BodyRecord& r, Quaternion rotation, Vector3 scale) {
    r.rotation = rotation;
    r.scale = scale;
    r.yaw = YawOf(rotation);
    // frame.rest is out of date from here until Frame works it out again, so read it through
    // Frame.
    r.restKnown = false;
    r.frame.scale = scale;
}

const GroundFrame& BodyTable::Frame(BodyRecord& r) {
    if (!r.restKnown) {
        r.frame.rest = RestOf(r.rotation, r.yaw);
        r.restKnown = true;
    }
    return r.frame;
}

void BodyTable::KeepBuiltFrame(BodyRecord& r) {
    r.builtFrame = Frame(r);
    r.builtUpright = Upright(r.rotation);
    const Vector3 axes[] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int i = 0; i < 3; ++i) r.builtAxes[i] = r.frame.rest * axes[i];
}

Motion BodyTable::WantedMotion(const BodyRecord& r) {
    const Body* rigid = r.rigid.Get();
    if (rigid && rigid->IsActiveAndEnabled() && !rigid->Kinematic()) return Motion::Driven;
    if (rigid || r.controllers > 0 || r.moved) return Motion::Follower;
    return Motion::Static;
}

void BodyTable::SetMotion(BodyRecord& r, Motion m) const {
    if (m == r.motion) return;
    if (m == Motion::Driven) {
        if (const GameObject* obj = r.object.Get()) r.written = obj->transform.Position();
    }
    // WantedMotion reads this, so a body that has moved isn't made static again when its rigid or
    // controllers go.
    if (m != Motion::Static) r.moved = true;
    // Followers are dynamic too, because Box2D makes no contact unless at least one of the two
    // bodies is dynamic; ContactRecorder::PreSolve switches off the contacts in which neither is
    // driven.
    r.body->SetType(m == Motion::Static ? b2_staticBody : b2_dynamicBody);
    r.motion = m;
}

float BodyTable::SweepWidth(const BodyRecord& r) const {
    // -1 stands for no width yet: half widths 0.5 and 0.2 take it from -1 to 0.5 to 0.2. Colliders
    // without fixtures are skipped.
    float width = -1;
    for (uint32_t i : r.colliders) {
        const ColliderSlot& s = colliders[i];
        if (!s.fixtures.empty()) width = width < 0 ? s.minHalfWidth : std::min(width, s.minHalfWidth);
    }
    return width;
}

}  // namespace varn
