/*
 * Hands out copies of prefabs by tag and reuses them once they are inactive. Each tag has a queue
 * that starts empty and grows on demand. SpawnFromPool takes a free copy from the head or
 * instantiates a new one, prepares it and puts it at the tail, so the queue stays ordered by last
 * use. OnCreate must run first, since it builds the queues from the authored entries.
 */
#include "data/ObjectPoolManager.h"

#include "data/IPoolObject.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace varn {

namespace {
// Kept for its initializer, which registers the component under this name at program start.
const bool registered = ComponentRegistry::Add<ObjectPoolManager>("ObjectPoolManager");

// Delayed steps left by a copy's previous use must not reach its next one.
void CancelPendingCalls(GameObject& object) {
    // Covers the whole subtree, since components on child objects may hold delayed calls as well.
    for (const auto& c : object.Components()) c->CancelCalls();
    for (const Transform* child : object.transform.Children()) CancelPendingCalls(*child->gameObject);
}
}  // namespace

void ObjectPoolManager::OnCreate() {
    Instance = Ref<ObjectPoolManager>(this);
    // Queues are made only here, so pools must be filled beforehand; SpawnFromPool refuses the tag
    // of an entry added later.
    poolDictionary.clear();
    for (size_t i = 0; i < pools.size(); ++i) {
        const std::string& tag = pools[i].tag;
        // The first entry wins, matching FindPrefabInPool, which also stops at the first match.
        if (poolDictionary.count(tag)) {
            Log::Error(DebugName() + ": pools[" + std::to_string(i) + "]: tag \"" + tag +
                       "\" is already used by an earlier entry; this entry is ignored");
            continue;
        }
        poolDictionary.emplace(tag, Queue());
    }
}

void ObjectPoolManager::Describe(Fields& f) {
    f.Field("pools", pools);
}

void ObjectPoolManager::WarnMissing(const std::string& tag) {
    Log::Warning("Pool with tag" + tag + " does not exist ");
}

ObjectPoolManager::Queue* ObjectPoolManager::QueueOf(const std::string& tag) {
    auto it = poolDictionary.find(tag);
    return it == poolDictionary.end() ? nullptr : &it->second;
}

// The pool never destroys its copies, but something else may have (a copy parented under a stage
// container that was emptied): such a copy can never be reused, so it leaves the queue.
void ObjectPoolManager::DropDestroyedHead(Queue& queue) {
    while (!queue.empty() && (!queue.front() || queue.front()->MarkedForDestroy())) queue.pop_front();
}

GameObject* ObjectPoolManager::FindPrefabInPool(const std::string& tag) const {
    for (const Pool& pool : pools) {
        if (pool.tag == tag) return pool.prefab.Get();
    }
    return nullptr;
}

GameObject* ObjectPoolManager::TakeOrMake(Queue& queue, const std::string& tag, Vector3 position,
                                          Quaternion rotation) {
    DropDestroyedHead(queue);
    // Only the head is examined. If it is still active, a new copy is made even when a later one
    // is free.
    if (!queue.empty() && !queue.front()->ActiveInHierarchy()) {
        GameObject* reused = queue.front().Get();
        // The copy is now in no queue; SpawnFromPool must push it back or the pool loses it.
        queue.pop_front();
        CancelPendingCalls(*reused);
        return reused;
    }
    GameObject* prefab = FindPrefabInPool(tag);
    if (!prefab) {
        Log::Error(DebugName() + ": pool \"" + tag + "\" has no prefab to copy");
        return nullptr;
    }
    return GetScene().Instantiate(*prefab, position, rotation);
}

GameObject* ObjectPoolManager::SpawnFromPool(const std::string& tag, Vector3 position, Quaternion rotation) {
    Queue* queue = QueueOf(tag);
    if (!queue) {
        WarnMissing(tag);
        return nullptr;
    }
    GameObject* object = TakeOrMake(*queue, tag, position, rotation);
    if (!object) return nullptr;
    // A reused copy still has its old state and place, so it is activated and moved here, before
    // onSpawned reads its position.
    object->SetActive(true);
    object->transform.SetPosition(position);
    object->transform.SetRotation(rotation);
    if (auto* pooled = object->GetComponent<IPoolObject>()) {
        pooled->onSpawned();
    } else {
        Log::Error(object->Path() + ": pooled under \"" + tag + "\" but has no IPoolObject component");
    }
    // Queued only after onSpawned, so a spawn of the same tag made inside that call cannot pick
    // this copy.
    queue->push_back(Ref<GameObject>(object));
    return object;
}

// Gives no warning for an unknown tag, unlike getWholeList.
const ObjectPoolManager::Queue* ObjectPoolManager::Copies(const std::string& tag) const {
    auto it = poolDictionary.find(tag);
    return it == poolDictionary.end() ? nullptr : &it->second;
}

std::optional<std::vector<GameObject*>> ObjectPoolManager::getWholeList(const std::string& tag) {
    Queue* queue = QueueOf(tag);
    if (!queue) {
        WarnMissing(tag);
        return std::nullopt;
    }
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& copy : *queue) {
        // Destroyed copies behind the head stay queued until they reach it, so they are skipped
        // here.
        if (copy) out.push_back(copy.Get());
    }
    return out;
}

void ObjectPoolManager::DisableAll(const std::string& tag) {
    if (!Instance) return;
    const auto copies = Instance->getWholeList(tag);
    if (!copies) return;
    // Walks a separate list, so code run by the deactivation may change the queue without breaking
    // this loop.
    for (GameObject* copy : *copies) copy->SetActive(false);
}

}  // namespace varn
