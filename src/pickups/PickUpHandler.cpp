/*
 * Fills a carrier with content chosen by id, then hands the collision to that content once.
 * SetUpPickUp picks the template and stores the behaviour in pickUpObj; OnTriggerEnter later
 * reaches it through PickUp() as an IPickUp. Effect, sound and delayed removal follow whether or
 * not a behaviour was set.
 */
#include "pickups/PickUpHandler.h"

#include <stdexcept>

#include "audio/LocalSoundPlayer.h"
#include "combat/Gun.h"
#include "data/ObjectPoolManager.h"
#include "pickups/GunPickUp.h"
#include "pickups/IPickUp.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<PickUpHandler>("PickUpHandler");

// The first component of the object or below it that is a pick-up.
Component* FindPickUp(GameObject& content) {
    for (Component* c : content.GetComponentsInChildren<Component>(true)) {
        if (dynamic_cast<IPickUp*>(c)) return c;
    }
    return nullptr;
}
}  // namespace

void PickUpHandler::Describe(Fields& f) {
    f.Field("holder", holder);
}

std::string PickUpHandler::TemplatePath(int objIdx) {
    // For example, 89 gives "Guns/Gun89", 90 gives "PickUps/PickUp90" and 100 gives "Guns/Gun100".
    return (IsGunId(objIdx) ? "Guns/Gun" : "PickUps/PickUp") + std::to_string(objIdx);
}

IPickUp* PickUpHandler::PickUp() const {
    // Component and IPickUp are unrelated bases, so getting from one to the other takes a
    // dynamic_cast; a null pointer stays null, which the caller checks.
    return dynamic_cast<IPickUp*>(pickUpObj.Get());
}

void PickUpHandler::SetUpPickUp(int objIdx) {
    Transform* parent = holder ? holder.Get() : GetTransform();
    if (IsGunId(objIdx)) {
        // For a gun the behaviour is added to the parent object, whereas an item's template must
        // bring its own. SetGun does its own loading and throws before pickUpObj is set.
        auto* gun = parent->gameObject->AddComponent<GunPickUp>();
        gun->SetGun(objIdx);
        pickUpObj = Ref<Component>(gun);
        if (gun->gunObj) content = Ref<GameObject>(gun->gunObj->GetGameObject());
        return;
    }
    const std::string path = TemplatePath(objIdx);
    GameObject* source = Engine().Resources().Load<GameObject>(path);
    if (!source) throw std::runtime_error("no pick-up template " + path);
    GameObject* item = GetScene().Instantiate(*source, parent);
    content = Ref<GameObject>(item);
    Component* pickUp = FindPickUp(*item);
    if (!pickUp) throw std::runtime_error("pick-up template " + path + " has no FirstAid or PowerCardPickUp");
    pickUpObj = Ref<Component>(pickUp);
}

// Whatever enters collects: only the player's body meets the pick-up layer.
void PickUpHandler::OnTriggerEnter(Collider& other) {
    if (collected) return;
    // Set before anything else, because the carrier lives on for RemoveAfter seconds and a second
    // entry in that time must not collect again.
    collected = true;
    if (Collider* own = GetComponent<Collider>()) own->SetEnabled(false);
    if (Engine().Trace().On() && pickUpObj)
        Engine().Trace().Emit("pickup", {{"kind", pickUpObj->TypeName()}});
    if (IPickUp* content = PickUp()) content->OnPickedUp(other);
    if (ObjectPoolManager::Instance) {
        ObjectPoolManager::Instance->SpawnFromPool("pickUpEffect", GetTransform()->Position(),
                                                   Quaternion::Identity());
    }
    Destroy(GetGameObject(), RemoveAfter);
    if (LocalSoundPlayer* sounds = LocalSoundPlayer::Instance()) sounds->PlayItemCollectSound();
}

}  // namespace varn
