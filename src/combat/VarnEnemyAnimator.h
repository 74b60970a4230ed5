// An enemy's animation glue: the gun pose, the firing animation and the war-cry reactions.
#pragma once

#include "combat/VarnBaseAnimator.h"

namespace varn {

class VarnEnemyAnimator : public VarnBaseAnimator {
public:
    int gunIndex = 0;  // authored: the family of the enemy's gun

    void OnStart() override;
    void Describe(Fields& f) override;

    void StartFire();
    void DoJkaraRun(int runIndex);
    // The war-cry holds him: he startles, and his animation goes on to cower.
    void DoJkaraHit();
    void DoJkaraUp();
    // Whether he runs (a routed soldier walking off the field).
    void SetMoving(bool moving);
};

}  // namespace varn
