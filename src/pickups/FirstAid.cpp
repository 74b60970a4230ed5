/*
 * Calls Reset on the Destructable found on the entering collider's own object; an object without
 * one is left as it is.
 */
#include "pickups/FirstAid.h"

#include "combat/Destructable.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<FirstAid>("FirstAid");
}

void FirstAid::OnPickedUp(Collider& other) {
    if (Destructable* health = other.GetGameObject()->GetComponent<Destructable>()) health->Reset();
}

}  // namespace varn
