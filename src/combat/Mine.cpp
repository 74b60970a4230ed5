#include "combat/Mine.h"

#include "combat/Destructable.h"
#include "data/ObjectPoolManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Mine>("Mine");
}  // namespace

void Mine::OnTriggerEnter(Collider& other) {
    if (spent || !other.gameObject->GetComponent<Destructable>()) return;
    spent = true;
    if (ObjectPoolManager::Instance) {
        ObjectPoolManager::Instance->SpawnFromPool(kBlastTag, transform->Position(), Quaternion::Identity());
    }
    Destroy(gameObject);
}

}  // namespace varn
