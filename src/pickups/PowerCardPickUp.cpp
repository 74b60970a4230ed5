/*
 * Hands a picked-up card's code and world position to the effects manager, which looks after
 * everything that follows: the flight to the bar and the stock. Without a manager nothing is
 * stored and the loss is logged.
 */
#include "pickups/PowerCardPickUp.h"

#include "pickups/VarnEffectsManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<PowerCardPickUp>("PowerCardPickUp");
}

void PowerCardPickUp::Describe(Fields& f) {
    f.Field("Code", Code);
}

void PowerCardPickUp::OnPickedUp(Collider&) {
    VarnEffectsManager* effects = VarnEffectsManager::Instance();
    if (!effects) {
        Log::Error(DebugName() + ": no VarnEffectsManager in the scene; the card is lost");
        return;
    }
    effects->OnPowerCardCollected(Code, GetTransform()->Position());
}

}  // namespace varn
