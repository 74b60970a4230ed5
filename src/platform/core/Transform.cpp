#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"

namespace varn {

namespace {
// Bit for bit, so that a write of -0 over 0 (or of another NaN) still counts as a change.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Transform::~Transform() {
    if (parent) std::erase(parent->children, this);
    for (Transform* c : children) {
        c->parent = nullptr;
        c->Reparented();
    }
}

void Transform::SetLocalPosition(Vector3 value) {
    if (Same(value, localPosition)) return;
    localPosition = value;
    NoteIdentity();
    Moved();
}

void Transform::SetLocalRotation(Quaternion value) {
    if (Same(value, localRotation)) return;
    localRotation = value;
    NoteIdentity();
    Moved();
}

void Transform::SetLocalScale(Vector3 value) {
    if (Same(value, localScale)) return;
    localScale = value;
    NoteIdentity();
    Moved();
}

void Transform::NoteIdentity() {
    identity = Same(localPosition, Vector3::Zero()) && Same(localRotation, Quaternion::Identity()) &&
               Same(localScale, Vector3::One());
}

void Transform::Moved() {
    ++changes;
    if (stale) return;
    stale = true;
    if (watcher) watcher->ObjectChanged(*gameObject);
    for (Transform* c : children) c->Moved();
}

// The same sums as walking up the chain on every read, so that a kept value equals a fresh one.
void Transform::Refresh() const {
    if (!stale) return;
    if (parent) {
        parent->Refresh();
        worldPosition = parent->TransformPoint(localPosition);
        worldRotation = parent->worldRotation * localRotation;
        const Vector3 p = parent->worldScale;
        worldScale = {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
    } else {
        worldPosition = localPosition;
        worldRotation = localRotation;
        worldScale = {localScale.x, localScale.y, localScale.z};
    }
    stale = false;
}

void Transform::SetPosition(Vector3 world) {
    if (!parent) {
        SetLocalPosition(world);
        return;
    }
    parent->Refresh();  // from here on any change above counts in the parent's change count
    if (!placedKnown || placedParentChanges != parent->changes || !Same(world, placedWorld)) {
        placedKnown = true;
        placedParentChanges = parent->changes;
        placedWorld = world;
        placedLocal = parent->InverseTransformPoint(world);
    }
    SetLocalPosition(placedLocal);
}

void Transform::Reparented() {
    placedKnown = false;
    turnedKnown = false;
    Moved();
}

void Transform::SetRotation(Quaternion world) {
    if (!parent) {
        SetLocalRotation(world);
        return;
    }
    parent->Refresh();  // as in SetPosition
    if (!turnedKnown || turnedParentChanges != parent->changes || !Same(world, turnedWorld)) {
        turnedKnown = true;
        turnedParentChanges = parent->changes;
        turnedWorld = world;
        turnedLocal = parent->worldRotation.Inverse() * world;
    }
    SetLocalRotation(turnedLocal);
}

// A container left where it was made (no offset, turn or scale) hands a point on unchanged, but
// for the sign of a zero: the sums below turn -0 into +0, and so does adding +0.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 inParent;
    if (identity && Finite(local)) {
        inParent = {local.x + 0.0f, local.y + 0.0f, local.z + 0.0f};
    } else {
        const Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
        inParent = localRotation * scaled + localPosition;
    }
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// Back through such a container a point with no zero in it comes out as it went in; a zero's sign
// depends on the sums, so those take the long way.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    if (identity && Finite(inParent) && inParent.x != 0 && inParent.y != 0 && inParent.z != 0)
        return inParent;
    const Vector3 unrotated = localRotation.Inverse() * (inParent - localPosition);
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y),
            safeDiv(unrotated.z, localScale.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    const Vector3 dir = worldTarget - Position();
    if (dir.SqrLength() > 0) SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
    const Vector3 pos = Position();
    const Quaternion rot = Rotation();
    const Vector3 scale = LossyScale();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    Reparented();
    if (keepWorld) {
        SetPosition(pos);
        SetRotation(rot);
        const Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        auto safeDiv = [](float v, float s) { return s != 0 ? v / s : v; };
        SetLocalScale({safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)});
    }
    gameObject->OnParentChanged();
}

int Transform::SiblingIndex() const {
    if (!parent) return 0;
    const auto& s = parent->children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& s = parent->children;
    std::erase(s, this);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : at->children) {
            if (c->gameObject->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return t;
}

}  // namespace varn
