/*
 * Writes a log line when the object entering the trigger carries a VarnEnemy itself; other objects
 * are ignored and no state changes.
 */
#include "pickups/JkaraWave.h"

#include "combat/VarnEnemy.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<JkaraWave>("JkaraWave");
}

void JkaraWave::OnTriggerEnter(Collider& other) {
    if (other.GetGameObject()->GetComponent<VarnEnemy>()) Log::Info("Enemy Hit");
}

}  // namespace varn
