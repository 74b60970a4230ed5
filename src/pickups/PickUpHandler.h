// The carrier of one pick-up on the battlefield. For now it holds what the battlefield builder needs
// of it: filling it with the content its id names (a gun, or a first-aid kit or power card).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace varn {

class PickUpHandler : public Component {
public:
    Ref<Transform> holder;  // authored: the child the content sits under

    void Describe(Fields& f) override;

    // Ids 90 to 99 name "PickUps/PickUp" + id, every other id the gun "Guns/Gun" + id. Throws, naming
    // the path, when there is no such template.
    void SetUpPickUp(int objIdx);
    static std::string TemplatePath(int objIdx);

    Ref<GameObject> content;  // what SetUpPickUp placed
};

}  // namespace varn
