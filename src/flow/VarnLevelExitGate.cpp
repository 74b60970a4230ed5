/*
 * Switches the exit between a barrier and a trigger and reports whatever enters to the level
 * manager. SetExitGate turns the two colliders opposite ways, and the entry it later records keeps
 * the exit arrow from being shown.
 */
#include "flow/VarnLevelExitGate.h"

#include "audio/SoundElement.h"
#include "flow/VarnLevelManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnLevelExitGate>("VarnLevelExitGate");
}  // namespace

void VarnLevelExitGate::Describe(Fields& f) {
    f.Field("gateTriggerCollider", gateTriggerCollider);
    f.Field("gateStopCollider", gateStopCollider);
    f.Field("openGateSprite", openGateSprite);
}

void VarnLevelExitGate::OnEnable() {
    soundElement = Ref<SoundElement>(GetComponent<SoundElement>());
}

void VarnLevelExitGate::SetExitGate(bool open) {
    if (gateTriggerCollider) gateTriggerCollider->SetEnabled(open);
    if (gateStopCollider) gateStopCollider->SetEnabled(!open);
    if (openGateSprite) openGateSprite->SetActive(open);
    // Closing forgets an earlier entry as well, so GateEntered speaks only of the time since the
    // last switch.
    gateEntered = false;
    Engine().Trace().Emit("gate", {{"open", open}});
    if (open && soundElement) soundElement->PlaySound();
}

void VarnLevelExitGate::OnTriggerEnter(Collider&) {
    OnGateEntered();
}

void VarnLevelExitGate::OnGateEntered() {
    // Set before the level manager is told, so code run by that call already sees the gate as
    // entered.
    gateEntered = true;
    if (VarnLevelManager* levels = VarnLevelManager::Instance()) {
        levels->OnExitGateEntered();
    } else {
        Log::Error(DebugName() + ": entered, but there is no VarnLevelManager in the scene");
    }
}

}  // namespace varn
