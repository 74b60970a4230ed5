/*
 * Copies the player's health ratio into the fill image every frame, so nothing has to announce a
 * change.
 */
#include "ui/PlayerHealthHUD.h"

#include "combat/Destructable.h"
#include "combat/VarnPlayer.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<PlayerHealthHUD>("PlayerHealthHUD");
}

void PlayerHealthHUD::Describe(Fields& f) {
    f.Field("fill", fill);
}

void PlayerHealthHUD::OnUpdate() {
    if (!fill) return;
    const VarnPlayer* player = VarnPlayer::Instance();
    // With no player, or a player without a health component, the bar reads empty rather than
    // keeping its last value.
    fill->fillAmount = player && player->playerHealth ? player->playerHealth->HealthRatio() : 0;
}

}  // namespace varn
