#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactRecorder.h"
#include "platform/physics/ControllerSolver.h"
#include "platform/physics/PhysicsHandle.h"

namespace varn {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kMoveTolerance = 1e-5f;     // ground units
constexpr float kWrittenTolerance = 1e-4f;  // ground units, for positions read back after writing
constexpr float kAngleTolerance = 1e-5f;    // radians
constexpr float kRestTolerance = 1e-3f;     // drift of a turned unit axis (about 0.06 degrees)
constexpr float kScaleTolerance = 1e-5f;    // relative
constexpr int kStepsToSleep = 4;            // steps a body lies exactly still before it sleeps

b2Vec2 Ground(Vector3 v) {
    return {v.x, v.z};
}
b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

// The world rotation as a turn about the vertical axis (yaw, degrees) after the rest of it.
void Decompose(const Quaternion& rotation, float& yaw, Quaternion& rest) {
    yaw = rotation.EulerAngles().y;
    rest = Quaternion::Euler(0, -yaw, 0) * rotation;
}

// Box2D's plane is world (x, z), which turns the other way round: its angle is minus the yaw.
float BodyAngle(float yawDegrees) {
    return -yawDegrees * kDeg2Rad;
}

bool Near(float a, float b, float relative) {
    return std::fabs(a - b) <= relative * std::max(1.0f, std::fabs(a));
}

// Compared by where the rest rotation sends each axis: an angle from acos near 1 is float noise.
bool SameFrame(const GroundFrame& a, const GroundFrame& b) {
    for (const Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        if ((a.rest * axis - b.rest * axis).SqrLength() > kRestTolerance * kRestTolerance) return false;
    }
    return Near(a.scale.x, b.scale.x, kScaleTolerance) && Near(a.scale.y, b.scale.y, kScaleTolerance) &&
           Near(a.scale.z, b.scale.z, kScaleTolerance);
}

bool Moved(const b2Body& body, b2Vec2 target, float angle, float tolerance) {
    const float turn = std::remainder(body.GetAngle() - angle, 2 * kPi);
    return (body.GetPosition() - target).Length() > tolerance || std::fabs(turn) > kAngleTolerance;
}

bool FiltersMeet(const b2Filter& a, const b2Filter& b) {
    return (a.maskBits & b.categoryBits) != 0 && (b.maskBits & a.categoryBits) != 0;
}

enum class Motion { Static, Follower, Driven };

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

Pose PoseOf(const Transform& t) {
    Pose p{t.Parent(), t.localPosition, t.localRotation, t.localScale, {}, {}, {}};
    if (p.parent) {
        p.parentPosition = p.parent->Position();
        p.parentRotation = p.parent->Rotation();
        p.parentScale = p.parent->LossyScale();
    }
    return p;
}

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
};

// One Box2D body per object with colliders or a Body: its fixtures are the object's colliders.
struct BodyRecord {
    uint32_t generation = 0;
    bool live = false;
    Ref<GameObject> object;
    const GameObject* key = nullptr;
    b2Body* body = nullptr;
    std::vector<uint32_t> colliders;
    int controllers = 0;
    Ref<Body> rigid;
    Motion motion = Motion::Static;
    bool moved = false;  // once moved, it stays dynamic
    int layer = 0;
    Quaternion rotation;  // the world rotation and scale the frame was taken from
    Vector3 scale;
    GroundFrame frame;       // now
    GroundFrame builtFrame;  // when the fixtures were last built
    float yaw = 0;
    Vector3 written;          // under physics: the position last written back
    Ref<GameObject> ignored;  // its colliders never meet this object's nor its children's
    bool placed = false;      // teleported since the last step: it sweeps from placedAt, not its body
    b2Vec2 placedAt{0, 0};
    // At rest: Box2D does not solve it and the step passes it by until something could move it.
    bool asleep = false;
    bool listedAwake = false;  // in the world's list of records the step walks
    int stillSteps = 0;
};

// A sleeping record and what it was like when it fell asleep, kept together so that watching many
// costs little.
struct Sleeper {
    uint32_t record;
    const b2Body* body;
    const Transform* transform;
    const Body* rigid;
    const Collider* collider;  // its only collider; null when it has several
    Pose pose;
    int layer;
    bool gravity;
    ColliderParams params;
};

struct Sweep {
    uint32_t record;
    b2Vec2 from;
    b2Vec2 to;
};

struct SweepHit {
    const b2Fixture* fixture;
    float fraction;
};

class SweepCallback final : public b2RayCastCallback {
public:
    using Accept = std::function<bool(const b2Fixture&)>;
    SweepCallback(Accept accept, std::vector<SweepHit>& out) : accept(std::move(accept)), hits(out) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (accept(*fixture)) hits.push_back({fixture, fraction});
        return 1;  // every hit along the path, not only the nearest
    }

private:
    Accept accept;
    std::vector<SweepHit>& hits;
};

// Box2D's own category and mask test, then the bodies that ignore each other.
class IgnoreFilter final : public b2ContactFilter {
public:
    std::function<bool(uintptr_t bodyA, uintptr_t bodyB)> ignores;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return b2ContactFilter::ShouldCollide(a, b) &&
               !ignores(HandleOf(*a->GetBody()), HandleOf(*b->GetBody()));
    }
};
}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(Layers l) : layers(std::move(l)) {
        recorder.isDriven = [this](uintptr_t packed) {
            const BodyRecord* r = RecordAt(PhysicsHandle::Unpack(packed));
            return r && r->motion == Motion::Driven;
        };
        world.SetContactListener(&recorder);
        filter.ignores = [this](uintptr_t a, uintptr_t b) {
            const BodyRecord* ra = RecordAt(PhysicsHandle::Unpack(a));
            const BodyRecord* rb = RecordAt(PhysicsHandle::Unpack(b));
            return ra && rb && (Ignores(*ra, *rb) || Ignores(*rb, *ra));
        };
        world.SetContactFilter(&filter);
        world.SetAllowSleeping(false);
        // Bodies under physics are slow (shells, dropped guns); fast things are moved by code and
        // swept, so Box2D's time-of-impact pass would only cost time.
        world.SetContinuousPhysics(false);
    }

    ContactRecorder recorder;
    IgnoreFilter filter;
    b2World world{b2Vec2(0, 0)};
    Layers layers;
    std::vector<ColliderSlot> colliders;
    std::vector<uint32_t> freeColliders;
    std::vector<BodyRecord> records;
    std::vector<uint32_t> freeRecords;
    std::unordered_map<const GameObject*, uint32_t> recordOf;
    std::vector<Sweep> sweeps;
    bool refilterAll = false;
    std::vector<uint32_t> awake;    // records the step walks, in index order
    std::vector<Sleeper> sleeping;  // records at rest, watched for anything that could move them
    bool awakeUnsorted = false;
    const Transform* watchedParent = nullptr;
    Pose watchedPose;

    // ---- handles

    ColliderSlot* SlotAt(PhysicsHandle h) {
        if (!h || h.index >= colliders.size()) return nullptr;
        ColliderSlot& s = colliders[h.index];
        return s.live && s.generation == h.generation ? &s : nullptr;
    }
    Collider* Resolve(uintptr_t packed) {
        ColliderSlot* s = SlotAt(PhysicsHandle::Unpack(packed));
        return s ? s->collider.Get() : nullptr;
    }
    const BodyRecord* RecordAt(PhysicsHandle h) const {
        if (!h || h.index >= records.size()) return nullptr;
        const BodyRecord& r = records[h.index];
        return r.live && r.generation == h.generation ? &r : nullptr;
    }
    BodyRecord* RecordOf(const GameObject& obj) {
        auto it = recordOf.find(&obj);
        if (it == recordOf.end()) return nullptr;
        BodyRecord& r = records[it->second];
        return r.live && r.object.Get() == &obj ? &r : nullptr;
    }
    uint32_t IndexOf(const BodyRecord& r) const { return static_cast<uint32_t>(&r - records.data()); }
    const BodyRecord* RecordOfFixture(const b2Fixture& f) const {
        return RecordAt(PhysicsHandle::Unpack(HandleOf(*f.GetBody())));
    }

    // ---- bodies that pass through each other

    static bool Ignores(const BodyRecord& mover, const BodyRecord& other) {
        const GameObject* ignored = mover.ignored.Get();
        const GameObject* obj = other.object.Get();
        return ignored && obj && obj->transform.IsChildOf(&ignored->transform);
    }

    void IgnoreCollisions(GameObject& mover, const GameObject* other) {
        BodyRecord* r = RecordOf(mover);
        if (!r) return;
        r->ignored = Ref<GameObject>(const_cast<GameObject*>(other));
        // Contacts already made are looked at again before the next step's solve.
        for (b2Fixture* f = r->body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }

    // ---- teleports

    void Teleport(GameObject& obj, Vector3 position) {
        obj.transform.SetPosition(position);
        MarkPlaced(obj.transform);
    }

    void MarkPlaced(const Transform& t) {
        if (BodyRecord* r = RecordOf(*t.gameObject)) {
            r->placed = true;
            r->placedAt = Ground(t.Position());
        }
        for (const Transform* child : t.Children()) MarkPlaced(*child);
    }

    // ---- sleep

    void ListAwake(BodyRecord& r) {
        if (r.listedAwake) return;
        r.listedAwake = true;
        const uint32_t index = IndexOf(r);
        awakeUnsorted = awakeUnsorted || (!awake.empty() && awake.back() > index);
        awake.push_back(index);
    }

    void Rouse(BodyRecord& r) {
        r.stillSteps = 0;
        r.asleep = false;
        r.body->SetAwake(true);
        ListAwake(r);
    }

    void Wake(BodyRecord& r) {
        if (!r.asleep) {
            r.stillSteps = 0;
            return;
        }
        const uint32_t index = IndexOf(r);
        std::erase_if(sleeping, [index](const Sleeper& w) { return w.record == index; });
        Rouse(r);
    }

    void Sleep(BodyRecord& r, const Body& rigid) {
        const GameObject* obj = r.object.Get();
        if (!obj) return;
        r.asleep = true;
        r.body->SetAwake(false);
        Sleeper w{IndexOf(r),       r.body, &obj->transform, &rigid, nullptr, PoseOf(obj->transform), r.layer,
                  rigid.useGravity, {}};
        if (r.colliders.size() == 1) {
            const ColliderSlot& s = colliders[r.colliders[0]];
            w.collider = s.collider.Get();
            w.params = s.params;
        }
        sleeping.push_back(w);
    }

    // Anything code could have changed that would move a sleeping body or change how it meets
    // others. While it sleeps its object, body and colliders are alive: losing any of them wakes it.
    // Box2D waking it (a neighbour's contact destroyed) is seen after the step: until something
    // pushes it, it lies as still awake as asleep.
    bool Disturbed(const Sleeper& w) {
        if (refilterAll) return true;
        const Transform& t = *w.transform;
        const Pose& rest = w.pose;
        if (t.Parent() != rest.parent || !(t.localPosition == rest.localPosition) ||
            !(t.localRotation == rest.localRotation) || !(t.localScale == rest.localScale) ||
            t.gameObject->layer != w.layer)
            return true;
        if (rest.parent) {
            const Pose& now = ParentPose(*rest.parent);
            if (!(now.parentPosition == rest.parentPosition) ||
                !(now.parentRotation == rest.parentRotation) || !(now.parentScale == rest.parentScale))
                return true;
        }
        const Body& rigid = *w.rigid;
        if (rigid.kinematic || !(rigid.velocity == Vector3::Zero()) || rigid.useGravity != w.gravity)
            return true;
        if (w.collider) return !(w.collider->Params() == w.params);
        for (uint32_t i : records[w.record].colliders) {
            const ColliderSlot& s = colliders[i];
            const Collider* c = s.collider.Get();
            if (!c || !(c->Params() == s.params)) return true;
        }
        return false;
    }

    // The parent part of a pose, worked out once a step for the many bodies that share a parent.
    const Pose& ParentPose(const Transform& parent) {
        if (watchedParent != &parent) {
            watchedParent = &parent;
            watchedPose = Pose{};
            watchedPose.parentPosition = parent.Position();
            watchedPose.parentRotation = parent.Rotation();
            watchedPose.parentScale = parent.LossyScale();
        }
        return watchedPose;
    }

    // Wakes the sleepers that `woken` picks and takes them off the list, keeping the others' order.
    template <class Woken, class Fetch>
    void RouseWhere(Woken woken, Fetch fetch) {
        constexpr size_t kAhead = 8;
        size_t kept = 0;
        for (size_t i = 0; i < sleeping.size(); ++i) {
            if (i + kAhead < sleeping.size()) fetch(sleeping[i + kAhead]);
            if (woken(sleeping[i])) {
                Rouse(records[sleeping[i].record]);
            } else {
                if (kept != i) sleeping[kept] = sleeping[i];
                ++kept;
            }
        }
        sleeping.resize(kept);
    }

    // Wakes the sleeping records something could move; forgets the ones already awake.
    void WatchSleeping() {
        watchedParent = nullptr;
        // Each check waits on memory far apart: the ones a few places on are fetched meanwhile.
        RouseWhere([this](const Sleeper& w) { return Disturbed(w); },
                   [](const Sleeper& w) {
                       __builtin_prefetch(&w.transform->localPosition);
                       __builtin_prefetch(&w.transform->localScale);
                       __builtin_prefetch(&w.rigid->velocity);
                       __builtin_prefetch(w.collider);
                   });
        if (awakeUnsorted) std::sort(awake.begin(), awake.end());
        awakeUnsorted = false;
    }

    // A driven body that lay exactly still for a few steps, grounded or held up without gravity.
    void NoteRest(BodyRecord& r, const Body& rigid, Vector3 before) {
        const GameObject* obj = r.object.Get();
        const bool still = obj && r.written == before && rigid.velocity == Vector3::Zero() &&
                           (rigid.grounded || !rigid.useGravity);
        r.stillSteps = still ? r.stillSteps + 1 : 0;
        if (r.stillSteps >= kStepsToSleep) Sleep(r, rigid);
    }

    template <class T>
    static uint32_t Allocate(std::vector<T>& slots, std::vector<uint32_t>& free) {
        if (!free.empty()) {
            const uint32_t i = free.back();
            free.pop_back();
            return i;
        }
        slots.emplace_back();
        return static_cast<uint32_t>(slots.size() - 1);
    }

    // ---- layers

    b2Filter FilterFor(int layer) const {
        const int l = Layers::Valid(layer) ? layer : 0;
        b2Filter f;
        f.categoryBits = static_cast<uint16_t>(Layers::Bit(l));
        f.maskBits = static_cast<uint16_t>(layers.Mask(l));
        f.groupIndex = 0;
        return f;
    }

    void Refilter(BodyRecord& r) {
        const b2Filter filter = FilterFor(r.layer);
        for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) f->SetFilterData(filter);
    }

    void TakeLayer(BodyRecord& r, const GameObject& obj) {
        r.layer = obj.layer;
        if (!Layers::Valid(r.layer)) {
            Log::Warning("physics: " + obj.Path() + " is on layer " + std::to_string(r.layer) +
                         ", outside 0..15; it counts as layer 0");
        }
    }

    // ---- body records

    void TakePose(BodyRecord& r, const Transform& t) {
        r.rotation = t.Rotation();
        r.scale = t.LossyScale();
        Decompose(r.rotation, r.yaw, r.frame.rest);
        r.frame.scale = r.scale;
    }

    BodyRecord& RecordFor(GameObject& obj) {
        if (BodyRecord* existing = RecordOf(obj)) return *existing;
        const uint32_t index = Allocate(records, freeRecords);
        BodyRecord& r = records[index];
        r = BodyRecord{PhysicsHandle::Next(r.generation)};
        r.live = true;
        r.object = Ref<GameObject>(&obj);
        r.key = &obj;
        TakeLayer(r, obj);
        TakePose(r, obj.transform);
        r.builtFrame = r.frame;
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
        ListAwake(r);
        return r;
    }

    void ReleaseIfEmpty(BodyRecord& r) {
        if (!r.colliders.empty() || r.rigid) return;
        Wake(r);
        std::erase(awake, IndexOf(r));
        world.DestroyBody(r.body);
        recordOf.erase(r.key);
        const uint32_t index = IndexOf(r);
        r = BodyRecord{r.generation};
        freeRecords.push_back(index);
    }

    Motion WantedMotion(const BodyRecord& r) const {
        const Body* rigid = r.rigid.Get();
        if (rigid && rigid->IsActiveAndEnabled() && !rigid->kinematic) return Motion::Driven;
        if (rigid || r.controllers > 0 || r.moved) return Motion::Follower;
        return Motion::Static;
    }

    void SetMotion(BodyRecord& r, Motion m) {
        if (m == r.motion) return;
        if (m == Motion::Driven) {
            if (const GameObject* obj = r.object.Get()) r.written = obj->transform.Position();
        }
        if (m != Motion::Static) r.moved = true;
        r.body->SetType(m == Motion::Static ? b2_staticBody : b2_dynamicBody);
        r.motion = m;
    }

    // ---- fixtures

    void DestroyFixtures(ColliderSlot& s) {
        b2Body* body = records[s.record].body;
        for (b2Fixture* f : s.fixtures) body->DestroyFixture(f);
        s.fixtures.clear();
    }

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

    void BuildFixtures(ColliderSlot& s, PhysicsHandle handle, const BodyRecord& r, const Collider& c) {
        DestroyFixtures(s);
        s.params = c.Params();
        s.trigger = s.params.trigger;
        const GroundShape shape = c.Outline(r.frame);
        s.minHalfWidth = shape.minHalfWidth;
        if (!shape.Finite()) {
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
        def.userData.pointer = handle.Packed();
        for (int i = 0; i < shape.count; ++i) s.fixtures.push_back(AddPiece(r.body, shape.pieces[i], def));
    }

    // ---- registration

    void Register(Collider& c) {
        if (c.handle || !c.gameObject) return;
        BodyRecord& record = RecordFor(*c.gameObject);
        const uint32_t recordIndex = IndexOf(record);
        const uint32_t index = Allocate(colliders, freeColliders);
        ColliderSlot& s = colliders[index];
        s = ColliderSlot{PhysicsHandle::Next(s.generation)};
        s.live = true;
        s.collider = Ref<Collider>(&c);
        s.record = recordIndex;
        c.handle = PhysicsHandle(index, s.generation);
        BodyRecord& r = records[recordIndex];
        Wake(r);
        r.colliders.push_back(index);
        if (dynamic_cast<const CharacterController*>(&c)) ++r.controllers;
        BuildFixtures(s, c.handle, r, c);
        SetMotion(r, WantedMotion(r));
    }

    void Unregister(Collider& c) {
        const PhysicsHandle h = c.handle;
        c.handle = PhysicsHandle();
        ColliderSlot* s = SlotAt(h);
        if (!s) return;
        BodyRecord& r = records[s->record];
        Wake(r);
        DestroyFixtures(*s);
        std::erase(r.colliders, h.index);
        if (dynamic_cast<const CharacterController*>(&c)) --r.controllers;
        *s = ColliderSlot{s->generation};
        freeColliders.push_back(h.index);
        SetMotion(r, WantedMotion(r));
        ReleaseIfEmpty(r);
    }

    void Attach(Body& b) {
        if (b.attached || !b.gameObject) return;
        BodyRecord& r = RecordFor(*b.gameObject);
        if (r.rigid) {
            Log::Warning("physics: " + b.DebugName() + " is a second body on its object; it is ignored");
            return;
        }
        r.rigid = Ref<Body>(&b);
        b.attached = true;
        Wake(r);
        SetMotion(r, WantedMotion(r));
    }

    void Detach(Body& b) {
        b.attached = false;
        BodyRecord* r = b.gameObject ? RecordOf(*b.gameObject) : nullptr;
        if (!r || r->rigid.Get() != &b) return;
        r->rigid.Reset();
        Wake(*r);
        SetMotion(*r, WantedMotion(*r));
        ReleaseIfEmpty(*r);
    }

    // ---- before the step

    float SweepWidth(const BodyRecord& r) const {
        float width = -1;
        for (uint32_t i : r.colliders) {
            const ColliderSlot& s = colliders[i];
            if (!s.fixtures.empty()) width = width < 0 ? s.minHalfWidth : std::min(width, s.minHalfWidth);
        }
        return width;
    }

    void SyncShapes(BodyRecord& r, const GameObject& obj) {
        bool rebuild = false;
        const Transform& t = obj.transform;
        if (!(t.Rotation() == r.rotation) || !(t.LossyScale() == r.scale)) {
            TakePose(r, t);
            rebuild = !SameFrame(r.builtFrame, r.frame);
            if (rebuild) r.builtFrame = r.frame;
        }
        if (obj.layer != r.layer || refilterAll) {
            TakeLayer(r, obj);
            Refilter(r);
        }
        for (uint32_t i : r.colliders) {
            ColliderSlot& s = colliders[i];
            const Collider* c = s.collider.Get();
            if (c && (rebuild || !(c->Params() == s.params)))
                BuildFixtures(s, PhysicsHandle(i, s.generation), r, *c);
        }
    }

    void SyncFollower(BodyRecord& r, b2Vec2 target, float angle) {
        // A teleport is not a path: only the way moved since it counts.
        const b2Vec2 from = r.placed ? r.placedAt : r.body->GetPosition();
        if (Moved(*r.body, target, angle, kMoveTolerance)) r.body->SetTransform(target, angle);
        r.body->SetLinearVelocity(b2Vec2(0, 0));
        const float width = SweepWidth(r);
        if (width >= 0 && (target - from).Length() > width) sweeps.push_back({IndexOf(r), from, target});
    }

    void SyncDriven(BodyRecord& r, Vector3 position, float angle) {
        // Code moved it since the last write-back: it starts from there.
        const bool teleported = std::fabs(position.x - r.written.x) > kWrittenTolerance ||
                                std::fabs(position.z - r.written.z) > kWrittenTolerance;
        if (teleported || Moved(*r.body, r.body->GetPosition(), angle, kMoveTolerance)) {
            r.body->SetTransform(Ground(position), angle);
        }
        const Body* rigid = r.rigid.Get();
        r.body->SetLinearVelocity(b2Vec2(rigid->velocity.x, rigid->velocity.z));
    }

    void SyncRecord(BodyRecord& r) {
        const GameObject* obj = r.object.Get();
        if (!obj) return;
        SyncShapes(r, *obj);
        const Vector3 position = obj->transform.Position();
        const b2Vec2 target = Ground(position);
        const float angle = BodyAngle(r.yaw);
        Motion want = WantedMotion(r);
        if (want == Motion::Static && Moved(*r.body, target, angle, kMoveTolerance)) {
            r.moved = true;
            want = Motion::Follower;
        }
        SetMotion(r, want);
        if (r.motion == Motion::Follower) SyncFollower(r, target, angle);
        if (r.motion == Motion::Driven) SyncDriven(r, position, angle);
        r.placed = false;
    }

    void RunSweeps() {
        std::vector<SweepHit> hits;
        for (const Sweep& sweep : sweeps) {
            const BodyRecord& r = records[sweep.record];
            if (!r.live) continue;
            hits.clear();
            const b2Filter filter = FilterFor(r.layer);
            SweepCallback callback(
                [&](const b2Fixture& f) {
                    const BodyRecord* other = RecordOfFixture(f);
                    return f.GetBody() != r.body && FiltersMeet(filter, f.GetFilterData()) && other &&
                           !Ignores(r, *other) && !Ignores(*other, r);
                },
                hits);
            world.RayCast(&callback, sweep.from, sweep.to);
            std::stable_sort(hits.begin(), hits.end(),
                             [](const SweepHit& a, const SweepHit& b) { return a.fraction < b.fraction; });
            for (const SweepHit& hit : hits) {
                const uintptr_t other = HandleOf(*hit.fixture);
                for (uint32_t i : r.colliders) {
                    const ColliderSlot& s = colliders[i];
                    if (s.fixtures.empty() || (!s.trigger && !hit.fixture->IsSensor())) continue;
                    recorder.Touched(ColliderPair::Of(PhysicsHandle(i, s.generation).Packed(), other));
                }
            }
        }
        sweeps.clear();
    }

    void BeforeStep() {
        WatchSleeping();
        for (uint32_t i : awake) SyncRecord(records[i]);
        refilterAll = false;
        // Bodies moved into place pair up with what they now overlap at once, not a step later.
        const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
        RunSweeps();
    }

    // ---- after the step

    void WriteBack(BodyRecord& r, Body& rigid, float dt, float gravity, float ground) {
        GameObject* obj = r.object.Get();
        if (!obj) return;
        const b2Vec2 p = r.body->GetPosition();
        const b2Vec2 v = r.body->GetLinearVelocity();
        float vy = rigid.velocity.y;
        if (rigid.useGravity) vy -= gravity * dt;
        float y = obj->transform.Position().y + vy * dt;
        rigid.grounded = y <= ground;
        if (rigid.grounded) {
            y = ground;
            vy = std::max(vy, 0.0f);
        }
        Vector2 h(v.x, v.y);
        if (rigid.grounded && rigid.useGravity && rigid.friction > 0) {
            const float speed = h.Length();
            const float slow = rigid.friction * gravity * dt;
            h = speed > slow ? h * (1 - slow / speed) : Vector2();
        }
        r.written = Vector3(p.x, y, p.y);
        obj->transform.SetPosition(r.written);
        rigid.velocity = Vector3(h.x, vy, h.y);
    }

    void AfterStep(float dt, float gravity, float ground) {
        // Box2D wakes a sleeping body that something solid pushed into: it moves this step.
        RouseWhere([](const Sleeper& w) { return w.body->IsAwake(); },
                   [](const Sleeper& w) { __builtin_prefetch(w.body); });
        for (uint32_t i : awake) {
            BodyRecord& r = records[i];
            if (r.motion != Motion::Driven) continue;
            Body* rigid = r.rigid.Get();
            if (!rigid) continue;
            const Vector3 before = r.written;
            WriteBack(r, *rigid, dt, gravity, ground);
            NoteRest(r, *rigid, before);
        }
        std::erase_if(awake, [this](uint32_t i) {
            BodyRecord& r = records[i];
            r.listedAwake = !r.asleep;
            return r.asleep;
        });
    }

    // ---- trigger calls

    // Calls OnTriggerEnter(other) on each component of receiver's object while both colliders are
    // still in the world and neither object is on its way out.
    void SendTo(uintptr_t receiver, uintptr_t other) {
        for (size_t i = 0;; ++i) {
            Collider* self = Resolve(receiver);
            Collider* with = Resolve(other);
            if (!self || !with) return;
            GameObject& obj = *self->gameObject;
            if (!obj.ActiveInHierarchy() || obj.MarkedForDestroy() || with->gameObject->MarkedForDestroy())
                return;
            if (i >= obj.Components().size()) return;
            Component* c = obj.Components()[i].get();
            Scene::Guarded(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*with); });
        }
    }

    void Deliver(ColliderPair pair) {
        const ColliderSlot* a = SlotAt(PhysicsHandle::Unpack(pair.a));
        const ColliderSlot* b = SlotAt(PhysicsHandle::Unpack(pair.b));
        if (!a || !b) return;
        // The trigger's own object hears first: a pick-up that switches itself off collects once.
        const bool swap = !a->trigger && b->trigger;
        SendTo(swap ? pair.b : pair.a, swap ? pair.a : pair.b);
        SendTo(swap ? pair.a : pair.b, swap ? pair.b : pair.a);
    }

    void DispatchEnters() {
        for (const ColliderPair& pair : recorder.TakeEntered()) Deliver(pair);
        recorder.Prune();
    }

    // ---- the character controller

    void MoveController(CharacterController& cc, Vector3 delta) {
        GameObject& obj = *cc.gameObject;
        Transform& t = obj.transform;
        GroundFrame frame;
        float yaw = 0;
        Decompose(t.Rotation(), yaw, frame.rest);
        frame.scale = t.LossyScale();
        const GroundPiece disc = cc.Outline(frame).pieces[0];
        const b2Vec2 start = Ground(t.Position()) + b2Mul(b2Rot(BodyAngle(yaw)), ToB2(disc.centre));
        const b2Filter filter = FilterFor(obj.layer);
        const BodyRecord* self = RecordOf(obj);
        ControllerSolver solver(world, [&](const b2Fixture& f) {
            if (f.IsSensor() || !FiltersMeet(filter, f.GetFilterData())) return false;
            const Collider* other = Resolve(HandleOf(f));
            const BodyRecord* body = RecordOfFixture(f);
            if (self && body && (Ignores(*self, *body) || Ignores(*body, *self))) return false;
            return other && !other->transform->IsChildOf(&t);
        });
        const b2Vec2 end = solver.Move(start, disc.radius, b2Vec2(delta.x, delta.z));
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
    impl->refilterAll = true;
}

void PhysicsWorld::FixedStep(Scene&, float dt) {
    impl->BeforeStep();
    impl->world.Step(dt, kVelocityIterations, kPositionIterations);
    impl->AfterStep(dt, gravity, groundHeight);
    impl->DispatchEnters();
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
    if (flat.Length() == 0 || !(maxDistance > 0)) return false;
    Impl& m = *impl;
    NearestRay ray([&](const b2Fixture& f) {
        if (f.IsSensor() && !hitTriggers) return false;
        return (f.GetFilterData().categoryBits & layerMask) != 0 && m.Resolve(HandleOf(f)) != nullptr;
    });
    const b2Vec2 from = Ground(origin);
    m.world.RayCast(&ray, from, from + maxDistance * ToB2(flat));
    if (!ray.fixture) return false;
    hit.collider = m.Resolve(HandleOf(*ray.fixture));
    hit.point = Vector3(ray.point.x, origin.y, ray.point.y);
    hit.normal = Vector3(ray.normal.x, 0, ray.normal.y);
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
        Collider* c = impl->Resolve(HandleOf(*f));
        if (!c || std::find(out.begin(), out.end(), c) != out.end()) continue;
        if (b2TestOverlap(&disc, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            out.push_back(c);
    }
    return out;
}

bool PhysicsWorld::Sleeping(const Body& body) const {
    const GameObject* obj = body.gameObject;
    if (!obj) return false;
    auto it = impl->recordOf.find(obj);
    if (it == impl->recordOf.end()) return false;
    const BodyRecord& r = impl->records[it->second];
    return r.live && r.rigid.Get() == &body && r.asleep;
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
