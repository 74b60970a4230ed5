#include "platform/physics/RestingBodies.h"

#include <algorithm>

namespace varn {

namespace {
constexpr int kStepsToSleep = 4;  // steps a body lies exactly still before it sleeps
}  // namespace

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
    r.stillSteps = 0;
    r.asleep = false;
    r.body->SetAwake(true);
    ListAwake(r);
}

void RestingBodies::Wake(BodyRecord& r) {
    if (!r.asleep) {
        r.stillSteps = 0;
        return;
    }
    const uint32_t index = table.IndexOf(r);
    auto same = [index](const Sleeper& w) { return w.record == index; };
    std::erase_if(r.rigid ? sleeping : standing, same);
    std::erase_if(r.rigid ? standing : sleeping, same);
    Rouse(r);
}

void RestingBodies::Forget(const BodyRecord& r) {
    std::erase(awake, table.IndexOf(r));
}

void RestingBodies::Sleep(BodyRecord& r, const Body* rigid) {
    const GameObject* obj = r.object.Get();
    if (!obj) return;
    r.asleep = true;
    r.body->SetAwake(false);
    Sleeper w{
        table.IndexOf(r), Settled(obj->transform),    r.body, &obj->transform,       obj, rigid, nullptr,
        r.layer,          rigid && rigid->useGravity, {},     PoseOf(obj->transform)};
    if (r.colliders.size() == 1) {
        const ColliderSlot& s = table.Slot(r.colliders[0]);
        w.collider = s.collider.Get();
        w.params = s.params;
    }
    (rigid ? sleeping : standing).push_back(w);
}

// Anything code could have changed that would move a sleeping body or change how it meets others.
// While it sleeps its object, body and colliders are alive: losing any of them wakes it. Box2D
// waking it (a neighbour's contact destroyed) is seen after the step: until something pushes it, it
// lies as still awake as asleep.
bool RestingBodies::Disturbed(Sleeper& w) {
    if (w.object->layer != w.layer) return true;
    const Transform& t = *w.transform;
    if (t.Changes() != w.changes) {
        if (Moved(t, w.pose)) return true;
        w.changes = Settled(t);  // written over with the same values
    }
    if (const Body* rigid = w.rigid; rigid && (rigid->kinematic || !(rigid->velocity == Vector3::Zero()) ||
                                               rigid->useGravity != w.gravity))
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

// The change count of t once its world values are worked out: any change after it counts.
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

// Wakes the sleepers that `woken` picks and takes them off the list, keeping the others' order.
template <class Woken, class Fetch>
void RestingBodies::RouseWhere(std::vector<Sleeper>& list, Woken woken, Fetch fetch) {
    constexpr size_t kAhead = 8;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i + kAhead < list.size()) fetch(list[i + kAhead]);
        if (woken(list[i])) {
            Rouse(table.Record(list[i].record));
        } else {
            if (kept != i) list[kept] = list[i];
            ++kept;
        }
    }
    list.resize(kept);
}

void RestingBodies::WatchSleeping(bool layersChanged) {
    watchedParent = nullptr;
    // Each check waits on memory far apart: the ones a few places on are fetched meanwhile
    // (bench_resting: about 6% of a step with 3,000 shells asleep).
    auto disturbed = [this, layersChanged](Sleeper& w) { return layersChanged || Disturbed(w); };
    auto fetch = [](const Sleeper& w) {
        __builtin_prefetch(w.transform);
        __builtin_prefetch(w.object);
        __builtin_prefetch(w.rigid);
        __builtin_prefetch(w.collider);
    };
    RouseWhere(sleeping, disturbed, fetch);
    RouseWhere(standing, disturbed, fetch);
    if (awakeUnsorted) std::sort(awake.begin(), awake.end());
    awakeUnsorted = false;
}

void RestingBodies::RouseWhereBox2DWoke() {
    RouseWhere(
        sleeping, [](Sleeper& w) { return w.body->IsAwake(); },
        [](const Sleeper& w) { __builtin_prefetch(w.body); });
}

void RestingBodies::NoteRest(BodyRecord& r, const Body& rigid, Vector3 before) {
    const GameObject* obj = r.object.Get();
    const bool still = obj && r.written == before && rigid.velocity == Vector3::Zero() &&
                       (rigid.Grounded() || !rigid.useGravity);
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
    std::erase_if(awake, [this](uint32_t i) {
        BodyRecord& r = table.Record(i);
        r.listedAwake = !r.asleep;
        return r.asleep;
    });
}

}  // namespace varn
