#include "combat/VarnPlayer.h"

#include "flow/GameManager.h"
#include "flow/VarnLevelManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnPlayer>("VarnPlayer");
constexpr float kStartBehind = 3;  // units before the start point along the field
}  // namespace

void VarnPlayer::Describe(Fields& f) {
    f.Field("HitTarget", HitTarget);
    f.Method("SetPassiveOff", [this] { SetPassiveOff(); });
}

void VarnPlayer::FindHealth() {
    if (playerHealth) return;
    playerHealth = Ref<Destructable>(GetComponent<Destructable>());
    if (!playerHealth) {
        Log::Error(DebugName() + ": no Destructable on the player; it cannot be hurt");
        return;
    }
    playerHealth->OnDeath.Add(this, [this] { OnPlayerDeath(); });
}

void VarnPlayer::OnStart() {
    FindHealth();
    LevelReset();
}

void VarnPlayer::LevelReset() {
    FindHealth();
    const VarnLevelManager* levels = VarnLevelManager::Instance();
    if (levels && levels->LevelStartPos) {
        transform->SetPosition(levels->LevelStartPos->Position() - Vector3(0, 0, kStartBehind));
    } else {
        Log::Error(DebugName() + ": no LevelStartPos on the VarnLevelManager; the player stays where it is");
    }
    SetPlayerPassive(true);
}

void VarnPlayer::Reset() {
    FindHealth();
    if (playerHealth) playerHealth->Reset();
}

void VarnPlayer::SetPlayerPassive(bool passive) {
    playerPassive = passive;
    if (playerHealth) playerHealth->ProtectionOn = passive;
}

void VarnPlayer::OnPlayerDeath() {
    playerPassive = true;
    if (GameManager* game = GameManager::Instance()) game->EndGame(true);
}

}  // namespace varn
