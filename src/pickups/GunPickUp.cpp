/*
 * Instantiates a gun template under this object and, on pick-up, trades it for the one the player
 * holds. SetGun has to run first, since OnPickedUp does nothing while gunObj is empty.
 */
#include "pickups/GunPickUp.h"

#include <stdexcept>
#include <string>

#include "combat/Gun.h"
#include "combat/VarnPlayer.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Scene.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<GunPickUp>("GunPickUp");
}

void GunPickUp::SetGun(int id) {
    const std::string path = "Guns/Gun" + std::to_string(id);
    GameObject* source = Engine().Resources().Load<GameObject>(path);
    if (!source) throw std::runtime_error("no gun template " + path);
    GameObject* gun = GetScene().Instantiate(*source, GetTransform());
    gunObj = Ref<Gun>(gun->GetComponent<Gun>());
    if (!gunObj) throw std::runtime_error("gun template " + path + " has no Gun");
}

void GunPickUp::OnPickedUp(Collider&) {
    VarnPlayer* player = VarnPlayer::Instance();
    if (!player || !gunObj) return;
    // SwapGun takes the displayed gun and returns the one to keep here, so gunObj must be
    // overwritten with the result.
    gunObj = Ref<Gun>(player->SwapGun(gunObj.Get()));
}

}  // namespace varn
