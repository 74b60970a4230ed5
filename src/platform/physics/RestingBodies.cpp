#include "platform/physics/RestingBodies.h"

#include <algorithm>

#include "platform/physics/ContactRecorder.h"

namespace varn {

namespace {
constexpr int kStepsToSleep = 4;  // steps a body lies exactly still before it sleeps
}  // namespace

RestingBodies::~RestingBodies() {
    for (const std::vector<Sleeper>* list : {&sleeping, &standing}) {
        for (const Sleeper& w : *list) {
            if (GameObject* obj = table.Record(w.record).object.Get()) obj->Watch(nullptr);
        }
    }
}

RestingBodies::Pose RestingBodies::PoseOf(const Transform& t) {
    Pose p{t.Parent(), t.LocalPosition(), t.LocalRotation(), t.LocalScale(), {}, {}, {}};
    if (p.parent) {
        p.parentPosition = p.parent->Position();
        p.parentRotation = p.parent->Rotation();
        p.parentScale = p.parent->LossyScale();
    }
    return p;
}

void RestingBodies::ListAwake(BodyRecord& r) {
    if (r.listedAwake) return;
    r.listedAwake = true;
    const uint32_t index = table.IndexOf(r);
    awakeUnsorted = awakeUnsorted || (!awake.empty() && awake.back() > index);
    awake.push_back(index);
}

void RestingBodies::Rouse(BodyRecord& r) {
    if (GameObject* obj = r.object.Get()) obj->Watch(nullptr);
    r.stillSteps = 0;
    r.asleep = false;
    r.suspect = false;
    r.body->SetAwake(true);
    ListAwake(r);
}

void RestingBodies::Unlist(std::vector<Sleeper>& list, size_t at) {
    if (at + 1 != list.size()) {
        list[at] = list.back();
        table.Record(list[at].record).sleeperAt = static_cast<uint32_t>(at);
    }
    list.pop_back();
}

void RestingBodies::Wake(BodyRecord& r) {
    if (!r.asleep) {
        r.stillSteps = 0;
        return;
    }
    Unlist(ListOf(r), r.sleeperAt);
    Rouse(r);
}

void RestingBodies::Forget(const BodyRecord& r) {
    std::erase(awake, table.IndexOf(r));
}

void RestingBodies::Suspect(BodyRecord& r) {
    if (!r.asleep || r.suspect) return;
    r.suspect = true;
    suspects.push_back(table.IndexOf(r));
}

void RestingBodies::ObjectChanged(GameObject& obj) {
    if (BodyRecord* r = table.Find(obj)) Suspect(*r);
}

void RestingBodies::Sleep(BodyRecord& r, const Body* rigid) {
    GameObject* obj = r.object.Get();
    if (!obj) return;
    r.asleep = true;
    r.suspect = false;
    r.standing = rigid == nullptr;
    fellAsleep = true;
    r.body->SetAwake(false);
    Sleeper w{
        table.IndexOf(r), Settled(obj->transform),      r.body, &obj->transform,       obj, rigid, nullptr,
        r.layer,          rigid && rigid->UseGravity(), {},     PoseOf(obj->transform)};
    if (r.colliders.size() == 1) {
        const ColliderSlot& s = table.Slot(r.colliders[0]);
        w.collider = s.collider.Get();
        w.params = s.params;
    }
    std::vector<Sleeper>& list = ListOf(r);
    r.sleeperAt = static_cast<uint32_t>(list.size());
    list.push_back(w);
    // From here its object tells of a move or a new layer; its Body and colliders tell of theirs.
    obj->Watch(this);
}

// Anything code could have changed that would move a sleeping body or change how it meets others.
// While it sleeps its object, body and colliders are alive: losing any of them wakes it. Box2D
// waking it (a neighbour's contact destroyed) is seen after the step: until something pushes it, it
// lies as still awake as asleep.
bool RestingBodies::Disturbed(Sleeper& w) {
    if (w.object->Layer() != w.layer) return true;
    const Transform& t = *w.transform;
    if (t.Changes() != w.changes) {
        if (Moved(t, w.pose)) return true;
        w.changes = Settled(t);  // written over with the same values
    }
    if (const Body* rigid = w.rigid;
        rigid &&
        (rigid->Kinematic() || !(rigid->Velocity() == Vector3::Zero()) || rigid->UseGravity() != w.gravity))
        return true;
    if (w.collider) return !(w.collider->Params() == w.params);
    for (uint32_t i : table.Record(w.record).colliders) {
        const ColliderSlot& s = table.Slot(i);
        const Collider* c = s.collider.Get();
        if (!c || !(c->Params() == s.params)) return true;
    }
    return false;
}

// Whether t stands elsewhere than it did at rest.
bool RestingBodies::Moved(const Transform& t, const Pose& rest) {
    if (t.Parent() != rest.parent || !(t.LocalPosition() == rest.localPosition) ||
        !(t.LocalRotation() == rest.localRotation) || !(t.LocalScale() == rest.localScale))
        return true;
    if (!rest.parent) return false;
    const Pose& now = ParentPose(*rest.parent);
    return !(now.parentPosition == rest.parentPosition) || !(now.parentRotation == rest.parentRotation) ||
           !(now.parentScale == rest.parentScale);
}

// The change count of t once its world values are worked out: any change after it counts, and is
// told to the watcher.
uint32_t RestingBodies::Settled(const Transform& t) {
    t.Position();
    return t.Changes();
}

// The parent part of a pose, worked out once a step for the many bodies that share a parent.
const RestingBodies::Pose& RestingBodies::ParentPose(const Transform& parent) {
    if (watchedParent != &parent) {
        watchedParent = &parent;
        watchedPose = Pose{};
        watchedPose.parentPosition = parent.Position();
        watchedPose.parentRotation = parent.Rotation();
        watchedPose.parentScale = parent.LossyScale();
    }
    return watchedPose;
}

void RestingBodies::RouseAll(std::vector<Sleeper>& list) {
    for (const Sleeper& w : list) Rouse(table.Record(w.record));
    list.clear();
}

void RestingBodies::WatchSleeping(bool layersChanged) {
    watchedParent = nullptr;
    if (layersChanged) {
        RouseAll(sleeping);
        RouseAll(standing);
    }
    for (uint32_t i : suspects) {
        BodyRecord& r = table.Record(i);
        if (!r.asleep || !r.suspect) continue;  // woken or freed since
        r.suspect = false;
        std::vector<Sleeper>& list = ListOf(r);
        const uint32_t at = r.sleeperAt;
        if (!Disturbed(list[at])) continue;
        Unlist(list, at);
        Rouse(r);
    }
    suspects.clear();
    if (awakeUnsorted) std::sort(awake.begin(), awake.end());
    awakeUnsorted = false;
}

void RestingBodies::RouseWhereBox2DWoke(std::vector<uintptr_t>& met) {
    // The list grows while it is read: a woken body brings the bodies it has contacts with, since
    // Box2D's islands wake those too.
    for (size_t k = 0; k < met.size(); ++k) {
        const PhysicsHandle h = PhysicsHandle::Unpack(met[k]);
        if (!table.RecordAt(h)) continue;
        BodyRecord& r = table.Record(h.index);
        if (!r.asleep || r.standing || !r.body->IsAwake()) continue;
        Unlist(sleeping, r.sleeperAt);
        Rouse(r);
        for (const b2ContactEdge* e = r.body->GetContactList(); e; e = e->next)
            met.push_back(HandleOf(*e->other));
    }
    met.clear();
}

void RestingBodies::NoteRest(BodyRecord& r, const Body& rigid, Vector3 before) {
    const GameObject* obj = r.object.Get();
    const bool still = obj && r.written == before && rigid.Velocity() == Vector3::Zero() &&
                       (rigid.Grounded() || !rigid.UseGravity());
    r.stillSteps = still ? r.stillSteps + 1 : 0;
    if (r.stillSteps >= kStepsToSleep) Sleep(r, &rigid);
}

void RestingBodies::NoteStill(BodyRecord& r) {
    const GameObject* obj = r.object.Get();
    if (!obj) return;
    const uint32_t changes = Settled(obj->transform);
    r.stillSteps = changes == r.syncedChanges ? r.stillSteps + 1 : 0;
    r.syncedChanges = changes;
    if (r.stillSteps >= kStepsToSleep) Sleep(r, nullptr);
}

void RestingBodies::DropSleepers() {
    if (!fellAsleep) return;
    fellAsleep = false;
    std::erase_if(awake, [this](uint32_t i) {
        BodyRecord& r = table.Record(i);
        r.listedAwake = !r.asleep;
        return r.asleep;
    });
}

}  // namespace varn
