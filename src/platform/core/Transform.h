// Where an object is: local position, rotation and scale under a parent, and the world values they
// give. The world position, rotation and scale are kept once worked out, until this transform or one
// above it changes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectWatcher.h"

namespace varn {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform() override;

    GameObject* const gameObject;

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 value);
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion value);
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value);

    // Counts the changes to where this transform stands in the world, its own and those of the
    // transforms above it. A change seen while the world values are kept (read since the last one)
    // always counts; several before the next read may count once.
    uint32_t Changes() const { return changes; }

    // Inline: read for every character, shot and body several times a frame, mostly unchanged.
    Vector3 Position() const {
        if (stale) Refresh();
        return worldPosition;
    }
    void SetPosition(Vector3 world);
    Quaternion Rotation() const {
        if (stale) Refresh();
        return worldRotation;
    }
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
    Vector3 LossyScale() const {
        if (stale) Refresh();
        return worldScale;
    }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(Vector3 dir) { SetRotation(Quaternion::LookRotation(dir)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(Vector3 eulerDeg) { SetLocalRotation(localRotation * Quaternion::Euler(eulerDeg)); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

    Transform* Parent() const { return parent; }
    // keepWorld: the world position, rotation and scale stay as they were.
    void SetParent(Transform* newParent, bool keepWorld = true);
    size_t ChildCount() const { return children.size(); }
    Transform* GetChild(size_t i) const { return children.at(i); }
    const std::vector<Transform*>& Children() const { return children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // A child path such as "Body/Gun"; null when there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Root();

private:
    // Marks the world values of this transform and all under it as stale. A stale transform's
    // children are stale too, so the walk stops at one already marked.
    void Moved();
    // Whether the local values are exactly those of a new transform (see TransformPoint).
    void NoteIdentity();
    // Works out the world values, those above first.
    void Refresh() const;
    // The parent changed: a world position or rotation set before no longer gives the same local one.
    void Reparented();

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    bool identity = true;  // the local values are exactly zero, no turn and one
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    uint32_t changes = 0;
    mutable bool stale = true;
    ObjectWatcher* watcher = nullptr;  // told when the world values go stale; see GameObject::Watch
    mutable Vector3 worldPosition;
    mutable Quaternion worldRotation;
    mutable Vector3 worldScale = Vector3::One();
    // The last world position set under the parent and the local one it gave, reused while the
    // parent stays where it was (a shadow set each frame under a soldier standing still).
    bool placedKnown = false;
    uint32_t placedParentChanges = 0;
    Vector3 placedWorld;
    Vector3 placedLocal;
    // The same for the last world rotation set (an enemy turned each frame towards the player).
    bool turnedKnown = false;
    uint32_t turnedParentChanges = 0;
    Quaternion turnedWorld;
    Quaternion turnedLocal;
    friend class Scene;
    friend class GameObject;
};

}  // namespace varn
