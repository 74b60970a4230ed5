// Tag-named pools of short-lived objects (shots, explosions, blood, dust, sparkles). A copy goes back
// to its pool by deactivating itself; a request reuses the oldest copy only once that one is free.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/Pool.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace varn {

class ObjectPoolManager : public Component {
public:
    // The manager created last on this thread (each game runs on its own); null once it is
    // destroyed.
    static inline thread_local Ref<ObjectPoolManager> Instance;

    std::vector<Pool> pools;  // authored: one entry per tag

    void OnCreate() override;
    void Describe(Fields& f) override;

    // A copy for tag placed at position and rotation, after its IPoolObject was told; null (and a
    // warning) for a tag without a pool.
    GameObject* SpawnFromPool(const std::string& tag, Vector3 position, Quaternion rotation);
    // The template of the first pool entry with that tag; null when none has it.
    GameObject* FindPrefabInPool(const std::string& tag) const;
    using Queue = std::deque<Ref<GameObject>>;

    // Every copy of the tag, oldest first; nullopt (and a warning) for a tag without a pool.
    std::optional<std::vector<GameObject*>> getWholeList(const std::string& tag);
    // The same as it stands, read in place (for a reader each frame); a destroyed copy reads null.
    // Null for a tag without a pool.
    const Queue* Copies(const std::string& tag) const;
    // Deactivates every copy of the tag, which frees them all at once.
    void DisableAll(const std::string& tag);

private:
    Queue* QueueOf(const std::string& tag);
    static void WarnMissing(const std::string& tag);
    static void DropDestroyedHead(Queue& queue);
    GameObject* TakeOrMake(Queue& queue, const std::string& tag, Vector3 position, Quaternion rotation);

    std::unordered_map<std::string, Queue> poolDictionary;
};

}  // namespace varn
