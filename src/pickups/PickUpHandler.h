// The carrier of one pick-up on the battlefield: filled with a gun, a first-aid kit or a power
// card by its id; the first thing to walk into its trigger collects it, once.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace varn {

class IPickUp;

class PickUpHandler : public Component {
public:
    static constexpr double RemoveAfter = 0.2;  // seconds from collection to the carrier's removal

    Ref<Transform> holder;  // authored: the child the content sits under

    void Describe(Fields& f) override;
    void OnTriggerEnter(Collider& other) override;

    // Ids 90 to 99 name the template "PickUps/PickUp" + id, every other id the gun "Guns/Gun" + id.
    // Throws, naming the path, when there is no such template or it has no pick-up behaviour.
    void SetUpPickUp(int objIdx);
    static std::string TemplatePath(int objIdx);
    static bool IsGunId(int objIdx) { return objIdx < 90 || objIdx >= 100; }

    IPickUp* PickUp() const;
    Ref<GameObject> content;  // what SetUpPickUp placed: the gun or the item
    bool Collected() const { return collected; }

private:
    Ref<Component> pickUpObj;  // the content's behaviour, an IPickUp
    bool collected = false;
};

}  // namespace varn
