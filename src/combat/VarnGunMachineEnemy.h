// A fixed machine-gun post: no health, fires bursts at the player on a fixed timetable from the
// moment it starts, whatever happens in the fight.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace varn {

class Gun;

class VarnGunMachineEnemy : public Component {
public:
    static constexpr double kFirstBurstDelay = 5;

    // Authored.
    float firingRate = 0.2f;  // seconds between the shots of a burst
    float NumOfFires = 3;     // shots per burst (every whole count below it)
    float FiringGap = 2;      // seconds of pause after a burst

    Ref<Gun> gun;  // on the post's own object

    void OnStart() override;
    void Describe(Fields& f) override;

    Routine FireMachineGun();
    void FireNow();
};

}  // namespace varn
