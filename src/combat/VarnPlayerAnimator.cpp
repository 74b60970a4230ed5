/*
 * Hands two named animation methods on to the VarnPlayer singleton: the stab applies its damage
 * there, and ending the passive phase also lifts the damage protection. Without a player both do
 * nothing.
 */
#include "combat/VarnPlayerAnimator.h"

#include "combat/VarnPlayer.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnPlayerAnimator>("VarnPlayerAnimator");
}  // namespace

void VarnPlayerAnimator::Describe(Fields& f) {
    // Keeps the shared entries registered beside the two added here.
    VarnBaseAnimator::Describe(f);
    f.Method("DoKnifeDamage", [this] { DoKnifeDamage(); });
    f.Method("SetPassiveOff", [this] { SetPassiveOff(); });
}

void VarnPlayerAnimator::DoKnifeDamage() {
    if (VarnPlayer* player = VarnPlayer::Instance()) player->DoKnifeDamage();
}

void VarnPlayerAnimator::SetPassiveOff() {
    if (VarnPlayer* player = VarnPlayer::Instance()) player->SetPlayerPassive(false);
}

}  // namespace varn
