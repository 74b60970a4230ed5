/*
 * Runs the game's physics on a Box2D world seen from above, while height, gravity and ground
 * friction are worked out in code. FixedStep brings bodies in line with their transforms, sweeps
 * the long moves, steps Box2D, writes the driven bodies back and then makes the trigger calls.
 * Colliders and bodies register into one record per object, and changes made between steps are
 * marked there and picked up by the next BeforeStep. Impl owns the parts that share these records;
 * the public methods forward to it, and the ray and overlap queries read the Box2D world directly.
 */
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactRecorder.h"
#include "platform/physics/ControllerSolver.h"
#include "platform/physics/GroundPlane.h"
#include "platform/physics/IgnoreFilter.h"
#include "platform/physics/RestingBodies.h"
#include "platform/physics/SweepQueue.h"
#include "platform/physics/TriggerDispatch.h"

namespace varn {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kMoveTolerance = 1e-5f;     // ground units
constexpr float kWrittenTolerance = 1e-4f;  // ground units, for positions read back after writing
constexpr float kRestTolerance = 1e-3f;     // drift of a turned unit axis (about 0.06 degrees)
constexpr float kScaleTolerance = 1e-5f;    // relative

// The tolerance is absolute up to a size of 1 and grows with a beyond it: at a = 100 and relative
// 1e-5, a gap of up to about 0.001 counts as near.
bool Near(float a, float b, float relative) {
    return std::fabs(a - b) <= relative * std::max(1.0f, std::fabs(a));
}

// Compared by where the rest rotation sends each axis (kept for the built frame): an angle from
// acos near 1 is float noise. Two upright frames send every axis within about 1e-5 of itself, far
// inside the tolerance, so their rests are not worked out.
bool SameFrame(BodyRecord& r) {
    const GroundFrame& a = r.builtFrame;
    const GroundFrame& b = r.frame;
    if (!r.builtUpright || !Upright(r.rotation)) {
        const Quaternion& rest = BodyTable::Frame(r).rest;
        const Vector3 axes[] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
        for (int i = 0; i < 3; ++i) {
            if ((r.builtAxes[i] - rest * axes[i]).SqrLength() > kRestTolerance * kRestTolerance) return false;
        }
    }
    return Near(a.scale.x, b.scale.x, kScaleTolerance) && Near(a.scale.y, b.scale.y, kScaleTolerance) &&
           Near(a.scale.z, b.scale.z, kScaleTolerance);
}
}  // namespace

// The step in order, over the parts: the body table, the resting bodies, the sweeps and the trigger
// calls.
struct PhysicsWorld::Impl {
    explicit Impl(Layers l) : layers(std::move(l)) {
        recorder.isDriven = [this](uintptr_t packed) {
            const BodyRecord* r = table.RecordAt(PhysicsHandle::Unpack(packed));
            return r && r->motion == Motion::Driven;
        };
        world.SetContactListener(&recorder);
        world.SetContactFilter(&filter);
        // Box2D does not put bodies to sleep on its own here; `resting` keeps track of which ones
        // are at rest.
        world.SetAllowSleeping(false);
        // Bodies under physics are slow (shells, dropped guns); fast things are moved by code and
        // swept, so Box2D's time-of-impact pass would only cost time.
        world.SetContinuousPhysics(false);
        // No force is ever applied (bodies are moved by velocity): clearing them walks every body.
        world.SetAutoClearForces(false);
    }

    // Order matters: members are built from the top down, and the table takes the world and
    // layers, while the filter, resting and triggers take the table. Destruction runs the other
    // way, so the recorder outlives the world that points to it.
    ContactRecorder recorder;
    b2World world{b2Vec2(0, 0)};
    Layers layers;
    BodyTable table{world, layers};
    IgnoreFilter filter{table};
    RestingBodies resting{table};
    SweepQueue sweeps;
    TriggerDispatch triggers{table};
    ControllerSolver controllers{world};
    // Set by SetLayers; the next BeforeStep refilters the records it visits and clears it.
    bool refilterAll = false;

    // ---- registration

    BodyRecord& RecordFor(GameObject& obj) {
        if (BodyRecord* existing = table.Find(obj)) return *existing;
        BodyRecord& r = table.Create(obj);
        resting.ListAwake(r);
        return r;
    }

    // A record lives while it has a collider or a rigid body. The resting part lets go of it
    // before the table releases it, and callers must not use r afterwards, so this is their last
    // call.
    void ReleaseIfEmpty(BodyRecord& r) {
        if (!r.colliders.empty() || r.rigid) return;
        resting.Wake(r);
        resting.Forget(r);
        table.Release(r);
    }

    void Register(Collider& c) {
        if (c.handle || !c.GetGameObject()) return;
        // The record is held by index and looked up again after NewSlot, so no reference has to
        // survive the table adding a slot.
        const uint32_t recordIndex = table.IndexOf(RecordFor(*c.GetGameObject()));
        const uint32_t index = table.NewSlot(recordIndex, c);
        ColliderSlot& s = table.Slot(index);
        c.handle = PhysicsHandle(index, s.generation);
        BodyRecord& r = table.Record(recordIndex);
        resting.Wake(r);
        r.colliders.push_back(index);
        if (c.MovesCharacter()) ++r.controllers;
        table.BuildFixtures(s, c.handle, r, c);
        table.SetMotion(r, BodyTable::WantedMotion(r));
    }

    void Unregister(Collider& c) {
        const PhysicsHandle h = c.handle;
        c.handle = PhysicsHandle();
        ColliderSlot* s = table.SlotAt(h);
        if (!s) return;
        BodyRecord& r = table.Record(s->record);
        resting.Wake(r);
        table.DestroyFixtures(*s);
        std::erase(r.colliders, h.index);
        // MovesCharacter must give the same answer as it did in Register, or the count drifts.
        if (c.MovesCharacter()) --r.controllers;
        table.FreeSlot(h.index);
        table.SetMotion(r, BodyTable::WantedMotion(r));
        ReleaseIfEmpty(r);
    }

    void Attach(Body& b) {
        if (b.attached || !b.GetGameObject()) return;
        BodyRecord& r = RecordFor(*b.GetGameObject());
        // One body per object: a second one stays unattached and changes nothing in the record.
        if (r.rigid) {
            Log::Warning("physics: " + b.DebugName() + " is a second body on its object; it is ignored");
            return;
        }
        r.rigid = Ref<Body>(&b);
        b.attached = true;
        resting.Wake(r);
        table.SetMotion(r, BodyTable::WantedMotion(r));
    }

    void Detach(Body& b) {
        b.attached = false;
        BodyRecord* r = b.GetGameObject() ? table.Find(*b.GetGameObject()) : nullptr;
        // A second body refused by Attach must not detach the first one.
        if (!r || r->rigid.Get() != &b) return;
        r->rigid.Reset();
        resting.Wake(*r);
        table.SetMotion(*r, BodyTable::WantedMotion(*r));
        ReleaseIfEmpty(*r);
    }

    // ---- values changed by code: a sleeper is looked at before the next step

    void BodyChanged(const Body& b) {
        BodyRecord* r = b.GetGameObject() ? table.Find(*b.GetGameObject()) : nullptr;
        if (r && r->rigid.Get() == &b) resting.Suspect(*r);
    }

    void ColliderChanged(const Collider& c) {
        ColliderSlot* s = table.SlotAt(c.handle);
        if (!s) return;
        // Two marks: the record's lets SyncShapes return early, the slot's tells it which collider
        // to look at. Setting one without the other could leave the change unapplied.
        s->changed = true;
        BodyRecord& r = table.Record(s->record);
        r.shapeChanged = true;
        resting.Suspect(r);
    }

    // ---- bodies that pass through each other, teleports

    void IgnoreCollisions(GameObject& mover, const GameObject* other) {
        BodyRecord* r = table.Find(mover);
        // Without a record there is nowhere to keep the pair, so the mover needs a collider or
        // body first. One object is kept per mover, and a later call replaces it.
        if (!r) return;
        r->ignored = Ref<GameObject>(const_cast<GameObject*>(other));
        // Contacts already made are looked at again before the next step's solve.
        for (b2Fixture* f = r->body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }

    void Teleport(GameObject& obj, Vector3 position) {
        obj.transform.SetPosition(position);
        MarkPlaced(obj.transform);
    }

    // Children move with their parent, so the whole subtree is marked, also below an object
    // without a record. SyncFollower then measures the way from placedAt, and the jump itself is
    // not swept. The position must be set before this runs, since placedAt is read from the
    // transform.
    void MarkPlaced(const Transform& t) {
        if (BodyRecord* r = table.Find(*t.gameObject)) {
            resting.Wake(*r);
            r->placed = true;
            r->placedAt = Ground(t.Position());
        }
        for (const Transform* child : t.Children()) MarkPlaced(*child);
    }

    // ---- before the step: bodies brought in line with their transforms

    void SyncShapes(BodyRecord& r, const GameObject& obj) {
        bool rebuild = false;
        const Transform& t = obj.transform;
        // The world rotation and scale can differ from the ones kept only after a change.
        if (t.Changes() != r.poseChanges) {
            const Quaternion rotation = t.Rotation();
            const Vector3 scale = t.LossyScale();
            if (!(rotation == r.rotation) || !(scale == r.scale)) {
                BodyTable::TakePose(r, rotation, scale);
                // A turn in yaw alone leaves the rest and scale as built, so the fixtures stay and
                // the body's angle takes it up.
                rebuild = !SameFrame(r);
                // The built frame is renewed only on a rebuild, so slow drift adds up against it
                // instead of slipping under the tolerance step by step.
                if (rebuild) BodyTable::KeepBuiltFrame(r);
            }
            r.poseChanges = t.Changes();
        }
        if (obj.Layer() != r.layer || refilterAll) {
            BodyTable::TakeLayer(r, obj);
            table.Refilter(r);
        }
        // A collider's values only change through its setters, which mark it and its record.
        if (!rebuild && !r.shapeChanged) return;
        r.shapeChanged = false;
        for (uint32_t i : r.colliders) {
            ColliderSlot& s = table.Slot(i);
            if (!rebuild && !s.changed) continue;
            s.changed = false;
            const Collider* c = s.collider.Get();
            if (c && (rebuild || !(c->Params() == s.params)))
                table.BuildFixtures(s, PhysicsHandle(i, s.generation), r, *c);
        }
    }

    void SyncFollower(BodyRecord& r, b2Vec2 target, float angle) {
        // A teleport is not a path: only the way moved since it counts.
        const b2Vec2 from = r.placed ? r.placedAt : r.body->GetPosition();
        if (Moved(*r.body, target, angle, kMoveTolerance)) r.body->SetTransform(target, angle);
        // The follower is placed by its transform; leftover velocity would make the solver carry
        // it further.
        r.body->SetLinearVelocity(b2Vec2(0, 0));
        // Only a body that moved can have moved further than its narrowest half width.
        const float way = (target - from).Length();
        if (!(way > 0)) return;
        const float width = table.SweepWidth(r);
        // A negative width means no sweep. With width 0.2, a move of 0.5 is queued and one of 0.1
        // is left to ordinary contacts.
        if (width >= 0 && way > width) sweeps.Add(table.IndexOf(r), from, target);
    }

    void SyncDriven(BodyRecord& r, Vector3 position, float angle) {
        // Code moved it since the last write-back: it starts from there.
        const bool teleported = std::fabs(position.x - r.written.x) > kWrittenTolerance ||
                                std::fabs(position.z - r.written.z) > kWrittenTolerance;
        // Measured against the body's own position, so Moved tests the angle alone.
        if (teleported || Moved(*r.body, r.body->GetPosition(), angle, kMoveTolerance)) {
            r.body->SetTransform(Ground(position), angle);
        }
        const Body* rigid = r.rigid.Get();
        const Vector3 v = rigid->Velocity();
        r.body->SetLinearVelocity(b2Vec2(v.x, v.z));
    }

    void SyncRecord(BodyRecord& r) {
        const GameObject* obj = r.object.Get();
        if (!obj) return;
        // First, because it takes in the new pose that r.yaw below depends on.
        SyncShapes(r, *obj);
        const Vector3 position = obj->transform.Position();
        const b2Vec2 target = Ground(position);
        const float angle = BodyAngle(r.yaw);
        Motion want = BodyTable::WantedMotion(r);
        // A static body whose transform moved is switched to a follower before it is placed, in
        // this same sync.
        if (want == Motion::Static && Moved(*r.body, target, angle, kMoveTolerance)) {
            r.moved = true;
            want = Motion::Follower;
        }
        table.SetMotion(r, want);
        if (r.motion == Motion::Follower) SyncFollower(r, target, angle);
        if (r.motion == Motion::Driven) SyncDriven(r, position, angle);
        r.placed = false;
    }

    void BeforeStep() {
        // The order counts: sleepers are checked before the awake list is walked, contacts are
        // found once the bodies stand in place, and the sweeps run after both.
        resting.WatchSleeping(refilterAll);
        for (uint32_t i : resting.Awake()) {
            BodyRecord& r = table.Record(i);
            SyncRecord(r);
            if (r.motion == Motion::Static) resting.NoteStill(r);
        }
        refilterAll = false;
        // Bodies moved into place pair up with what they now overlap at once, not a step later:
        // Box2D offers this pass only to its own step, through a const accessor.
        const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
        sweeps.Run(world, table, recorder);
    }

    // ---- after the step: bodies under physics written back

    void WriteBack(BodyRecord& r, Body& rigid, float dt, float gravity, float ground) {
        GameObject* obj = r.object.Get();
        if (!obj) return;
        const b2Vec2 p = r.body->GetPosition();
        const b2Vec2 v = r.body->GetLinearVelocity();
        float vy = rigid.velocity.y;
        if (rigid.useGravity) vy -= gravity * dt;
        // The new vy is used for y: from y 1 at rest with gravity 10 and dt 0.02, vy becomes -0.2
        // and y 0.996.
        float y = obj->transform.Position().y + vy * dt;
        rigid.grounded = y <= ground;
        if (rigid.grounded) {
            y = ground;
            vy = std::max(vy, 0.0f);
        }
        Vector2 h(v.x, v.y);
        if (rigid.grounded && rigid.useGravity && rigid.friction > 0) {
            const float speed = h.Length();
            // Friction takes off a fixed speed per step and stops at zero instead of reversing.
            // Friction 0.5, gravity 10 and dt 0.02 take off 0.1: speed 2 becomes 1.9, speed 0.08
            // becomes 0. The test also keeps a zero speed out of the division.
            const float slow = rigid.friction * gravity * dt;
            h = speed > slow ? h * (1 - slow / speed) : Vector2();
        }
        // Remembered so that SyncDriven can tell a move made by code from this write.
        r.written = Vector3(p.x, y, p.y);
        obj->transform.SetPosition(r.written);
        rigid.velocity = Vector3(h.x, vy, h.y);
    }

    void AfterStep(float dt, float gravity, float ground) {
        // Box2D wakes a sleeping body that something solid pushed into: it moves this step.
        resting.RouseWhereBox2DWoke(recorder.Met());
        for (uint32_t i : resting.Awake()) {
            BodyRecord& r = table.Record(i);
            if (r.motion != Motion::Driven) continue;
            Body* rigid = r.rigid.Get();
            if (!rigid) continue;
            // Copied before WriteBack replaces it, so that NoteRest gets both ends of the step.
            const Vector3 before = r.written;
            WriteBack(r, *rigid, dt, gravity, ground);
            resting.NoteRest(r, *rigid, before);
        }
        resting.DropSleepers();
    }

    // ---- the character controller

    void MoveController(CharacterController& cc, Vector3 delta) {
        GameObject& obj = *cc.GetGameObject();
        Transform& t = obj.transform;
        GroundFrame frame;
        float yaw = 0;
        Decompose(t.Rotation(), yaw, frame.rest);
        frame.scale = t.LossyScale();
        const GroundPiece disc = cc.Outline(frame).pieces[0];
        // The disc's centre is in the body frame and must be turned by the yaw before it is added
        // to the position.
        const b2Vec2 start = Ground(t.Position()) + b2Mul(b2Rot(BodyAngle(yaw)), ToB2(disc.centre));
        const b2Filter filter = table.FilterFor(obj.Layer());
        const BodyRecord* self = table.Find(obj);
        // What can stop the controller: solid fixtures whose layers meet its own, leaving out
        // pass-through pairs and colliders under its own transform.
        const auto blocks = [&](const b2Fixture& f) {
            if (f.IsSensor() || !FiltersMeet(filter, f.GetFilterData())) return false;
            const Collider* other = table.Resolve(HandleOf(f));
            const BodyRecord* body = table.RecordOf(f);
            if (self && body && PassThrough(*self, *body)) return false;
            return other && !other->GetTransform()->IsChildOf(&t);
        };
        const b2Vec2 end = controllers.Move(start, disc.radius, b2Vec2(delta.x, delta.z), blocks);
        // Only the difference is applied, so the disc's offset cancels out: from 10.5 to 10.8
        // moves the object by 0.3. Height is passed on without a test.
        t.Translate(Vector3(end.x - start.x, delta.y, end.y - start.y));
    }
};

PhysicsWorld::PhysicsWorld(Layers layers) : impl(std::make_unique<Impl>(std::move(layers))) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(const Scene& scene) {
    return scene.GetSystem<PhysicsWorld>();
}

const Layers& PhysicsWorld::GetLayers() const {
    return impl->layers;
}

void PhysicsWorld::SetLayers(Layers layers) {
    impl->layers = std::move(layers);
    // Fixtures keep their old filter bits until the next BeforeStep, and queries made before then
    // still read those.
    impl->refilterAll = true;
}

void PhysicsWorld::FixedStep(Scene&, float dt) {
    impl->BeforeStep();
    impl->world.Step(dt, kVelocityIterations, kPositionIterations);
    impl->AfterStep(dt, gravity, groundHeight);
    // Last, outside world.Step: Box2D locks the world during its own callbacks, and bodies cannot
    // be created or destroyed then.
    impl->triggers.Run(impl->recorder);
}

void PhysicsWorld::Register(Collider& collider) {
    impl->Register(collider);
}
void PhysicsWorld::Unregister(Collider& collider) {
    impl->Unregister(collider);
}
void PhysicsWorld::Attach(Body& body) {
    impl->Attach(body);
}
void PhysicsWorld::Detach(Body& body) {
    impl->Detach(body);
}
void PhysicsWorld::BodyChanged(const Body& body) {
    impl->BodyChanged(body);
}
void PhysicsWorld::ColliderChanged(const Collider& collider) {
    impl->ColliderChanged(collider);
}
void PhysicsWorld::MoveController(CharacterController& controller, Vector3 delta) {
    impl->MoveController(controller, delta);
}
void PhysicsWorld::Teleport(GameObject& obj, Vector3 position) {
    impl->Teleport(obj, position);
}
void PhysicsWorld::IgnoreCollisions(GameObject& mover, const GameObject* other) {
    impl->IgnoreCollisions(mover, other);
}

namespace {
class NearestRay final : public b2RayCastCallback {
public:
    using Accept = std::function<bool(const b2Fixture&)>;
    explicit NearestRay(Accept a) : accept(std::move(a)) {}
    // Box2D reports fixtures in no fixed order. Returning -1 skips one, and returning the fraction
    // cuts the ray there, so whatever is reported later is no further away and the last one
    // accepted is the nearest.
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        if (!accept(*f)) return -1;
        fixture = f;
        point = p;
        normal = n;
        best = fraction;
        return fraction;
    }
    Accept accept;
    const b2Fixture* fixture = nullptr;
    b2Vec2 point, normal;
    float best = 1;
};

class AllInBox final : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
    std::vector<const b2Fixture*> found;
};
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, bool hitTriggers) const {
    const Vector2 flat = Vector2(direction.x, direction.z).Normalized();
    // A vertical direction has no ground part and hits nothing. The negated test also turns away a
    // NaN distance.
    if (flat.Length() == 0 || !(maxDistance > 0)) return false;
    Impl& m = *impl;
    NearestRay ray([&](const b2Fixture& f) {
        if (f.IsSensor() && !hitTriggers) return false;
        return (f.GetFilterData().categoryBits & layerMask) != 0 && m.table.Resolve(HandleOf(f)) != nullptr;
    });
    const b2Vec2 from = Ground(origin);
    m.world.RayCast(&ray, from, from + maxDistance * ToB2(flat));
    if (!ray.fixture) return false;
    hit.collider = m.table.Resolve(HandleOf(*ray.fixture));
    hit.point = Vector3(ray.point.x, origin.y, ray.point.y);
    hit.normal = Vector3(ray.normal.x, 0, ray.normal.y);
    // The fraction is of the whole ray: 0.25 of a maxDistance of 8 is 2, measured along the
    // ground.
    hit.distance = ray.best * maxDistance;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(Vector3 centre, float radius, uint32_t layerMask,
                                                   bool hitTriggers) const {
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    b2CircleShape disc;
    disc.m_p = Ground(centre);
    disc.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    disc.ComputeAABB(&box, identity, 0);
    AllInBox query;
    impl->world.QueryAABB(&query, box);
    for (const b2Fixture* f : query.found) {
        if ((f->IsSensor() && !hitTriggers) || (f->GetFilterData().categoryBits & layerMask) == 0) continue;
        Collider* c = impl->table.Resolve(HandleOf(*f));
        // A collider can own several fixtures, as a capsule lying down has three pieces, and is
        // listed once.
        if (!c || std::find(out.begin(), out.end(), c) != out.end()) continue;
        if (b2TestOverlap(&disc, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            out.push_back(c);
    }
    return out;
}

bool PhysicsWorld::Sleeping(const Body& body) const {
    const BodyRecord* r = body.GetGameObject() ? impl->table.Find(*body.GetGameObject()) : nullptr;
    // A second body that Attach refused shares the object but not the record, and is reported as
    // not sleeping.
    return r && r->rigid.Get() == &body && r->asleep;
}

size_t PhysicsWorld::BodyCount() const {
    return static_cast<size_t>(impl->world.GetBodyCount());
}

size_t PhysicsWorld::DynamicCount() const {
    size_t n = 0;
    for (const b2Body* b = impl->world.GetBodyList(); b; b = b->GetNext())
        n += b->GetType() == b2_dynamicBody;
    return n;
}

}  // namespace varn
