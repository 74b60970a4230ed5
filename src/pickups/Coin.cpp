/*
 * Moves a coin through one routine started in OnStart: it polls slowly while the player is beyond
 * AttractDistance, then steps towards him frame by frame. The player is looked up a single time,
 * at start, and the routine relies on that reference throughout. Reaching him credits the coin,
 * destroys its object and ends the routine.
 */
#include "pickups/Coin.h"

#include "audio/LocalSoundPlayer.h"
#include "combat/VarnPlayer.h"
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Coin>("Coin");
}

void Coin::Describe(Fields& f) {
    f.Field("coinValue", coinValue);
}

void Coin::OnStart() {
    if (VarnPlayer* player = VarnPlayer::Instance()) _player = Ref<Transform>(player->GetTransform());
    StartRoutine(PlayerCheckAndMove(), "PlayerCheckAndMove");
    // A random start point between 0.1 and 0.9 keeps coins that appear together from turning in
    // step.
    if (Animator* spin = GetComponentInChildren<Animator>())
        spin->Play("coinRot", 0, Engine().GameRandom().Range(0.1f, 0.9f));
}

Vector3 Coin::PlayerDir() const {
    return _player ? _player->Position() - GetTransform()->Position() : Vector3::Zero();
}

// A coin whose player is gone (back to the map) waits for good.
Routine Coin::PlayerCheckAndMove() {
    while (true) {
        // Tested again after each step, so a player who gets beyond 6 units puts the coin back to
        // polling.
        if (!_player || PlayerDir().Length() > AttractDistance) {
            co_await Seconds(PollSeconds);
            continue;
        }
        // Scaled by frame time: a frame of 0.02 s moves the coin 0.2 units.
        GetTransform()->SetPosition(GetTransform()->Position() +
                                    PlayerDir().Normalized() * (Speed * GetTime().deltaTime));
        if (PlayerDir().Length() < CollectDistance) {
            if (GameManager* game = GameManager::Instance()) game->AddCoins(coinValue);
            Engine().Trace().Emit("coin", {{"value", coinValue}});
            Destroy(GetGameObject());
            if (LocalSoundPlayer* sounds = LocalSoundPlayer::Instance()) sounds->PlayCoinCollectSound();
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace varn
