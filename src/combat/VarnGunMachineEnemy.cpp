/*
 * Runs one endless routine from OnStart: a first delay, then bursts aimed at the player's hit
 * target, each followed by a pause. Without a gun or a player the timetable keeps running and only
 * the shots are skipped.
 */
#include "combat/VarnGunMachineEnemy.h"

#include "combat/Gun.h"
#include "combat/VarnPlayer.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnGunMachineEnemy>("VarnGunMachineEnemy");
}  // namespace

void VarnGunMachineEnemy::Describe(Fields& f) {
    f.Field("firingRate", firingRate);
    f.Field("NumOfFires", NumOfFires);
    f.Field("FiringGap", FiringGap);
}

void VarnGunMachineEnemy::OnStart() {
    gun = Ref<Gun>(GetComponent<Gun>());
    if (!gun) Log::Error(DebugName() + ": no Gun on the post; it cannot fire");
    StartRoutine(FireMachineGun(), "FireMachineGun");
}

Routine VarnGunMachineEnemy::FireMachineGun() {
    co_await Seconds(kFirstBurstDelay);
    for (;;) {
        // A fractional count rounds up: 2.5 gives i = 0, 1 and 2, three shots.
        for (int i = 0; static_cast<float>(i) < NumOfFires; ++i) {
            FireNow();
            // Also waited after the last shot, so by default bursts start about 3 * 0.2 + 2 = 2.6
            // seconds apart.
            co_await Seconds(firingRate);
        }
        co_await Seconds(FiringGap);
    }
}

void VarnGunMachineEnemy::FireNow() {
    const VarnPlayer* player = VarnPlayer::Instance();
    if (gun && player) gun->ShootTowardsLoc(player->HitTarget.HitPos(), true);
}

}  // namespace varn
