#include "pickups/PickUpHandler.h"

#include <stdexcept>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<PickUpHandler>("PickUpHandler");
}  // namespace

void PickUpHandler::Describe(Fields& f) {
    f.Field("holder", holder);
}

std::string PickUpHandler::TemplatePath(int objIdx) {
    const bool item = objIdx >= 90 && objIdx <= 99;
    return (item ? "PickUps/PickUp" : "Guns/Gun") + std::to_string(objIdx);
}

void PickUpHandler::SetUpPickUp(int objIdx) {
    const std::string path = TemplatePath(objIdx);
    GameObject* source = ResourceStore::Main().Load<GameObject>(path);
    if (!source) throw std::runtime_error("no pick-up template " + path);
    Transform* parent = holder ? holder.Get() : transform;
    // The gun on display is placed the same way; what collecting does comes with the pick-ups.
    content = Ref<GameObject>(GetScene().Instantiate(*source, parent));
}

}  // namespace varn
