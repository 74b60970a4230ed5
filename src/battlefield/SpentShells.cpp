#include "battlefield/SpentShells.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace varn {

GameObject& SpentShells::Throw(Scene& scene, const GameObject& shellTemplate, Vector3 position,
                               Transform* parent) {
    // Shells destroyed by someone else (the stage emptied) are no longer on the field.
    std::erase_if(shells, [](const Ref<GameObject>& s) { return !s || s->MarkedForDestroy(); });
    if (shells.size() >= limit) {
        GameObject* oldest = shells.front().Get();
        shells.pop_front();
        if (oldest->name == shellTemplate.name) {
            // Taken out and put back as a pooled copy is: its body starts afresh where it lands.
            oldest->SetActive(false);
            oldest->transform.SetPosition(position);
            oldest->transform.SetRotation(Quaternion::Identity());
            oldest->SetActive(true);
            shells.push_back(Ref<GameObject>(oldest));
            return *oldest;
        }
        scene.Destroy(oldest);
    }
    GameObject* shell = scene.Instantiate(shellTemplate, position, Quaternion::Identity(), parent);
    shells.push_back(Ref<GameObject>(shell));
    return *shell;
}

}  // namespace varn
