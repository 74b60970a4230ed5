// The exit gate at the far end of the battlefield: closed while a stage is fought, opened when the
// general has escaped; whatever enters it while open ends the stage.
#pragma once

#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace varn {

class SoundElement;

class VarnLevelExitGate : public Singleton<VarnLevelExitGate> {
public:
    // Authored.
    Ref<Collider> gateTriggerCollider;  // the opening's trigger, on only while open
    Ref<Collider> gateStopCollider;     // the opening's barrier, on only while closed
    Ref<GameObject> openGateSprite;     // the open gate's picture

    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;
    void Describe(Fields& f) override;

    void SetExitGate(bool open);
    bool GateEntered() const { return gateEntered; }
    // Something came through the open gate (what it is is not checked).
    void OnGateEntered();

private:
    Ref<SoundElement> soundElement;
    bool gateEntered = false;
};

}  // namespace varn
