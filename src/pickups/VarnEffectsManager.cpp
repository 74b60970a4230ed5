/*
 * Takes a power card from collection to use. A collected card flies to the bar, its landing adds
 * one to the stored stock, and a button press takes one from the store before the effect chosen by
 * code starts. The slot's button is off while the effect runs, so each of the three effects ends
 * by calling ActivateCard. The stock lives in the preferences store under CountKey, with no copy
 * here, so the slots read it again after each change.
 */
#include "pickups/VarnEffectsManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/LocalSoundPlayer.h"
#include "battlefield/VarnGroundManager.h"
#include "combat/Explosion.h"
#include "combat/VarnEnemy.h"
#include "combat/VarnEnemyManager.h"
#include "combat/VarnPlayer.h"
#include "data/ObjectPoolManager.h"
#include "pickups/PowerCardUIManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/store/PrefsStore.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<VarnEffectsManager>("VarnEffectsManager");
}

void VarnEffectsManager::Describe(Fields& f) {
    f.Field("JkaraEffectPrefab", JkaraEffectPrefab);
    f.Field("PlaneEffectPrefab", PlaneEffectPrefab);
}

// Read on demand, never cached; a card never stored starts with two, written at once. A negative
// stock (a damaged or edited store) counts as none.
int VarnEffectsManager::GetPowerCardCount(int code) const {
    return std::max(0, Engine().Prefs().GetOrSetInt(CountKey(code), STARTCOUNT));
}

void VarnEffectsManager::SetPowerCardCount(int code, int value) {
    Engine().Prefs().SetInt(CountKey(code), value);
}

void VarnEffectsManager::ActivateCard(int code) {
    if (PowerCardUIManager* bar = PowerCardUIManager::Instance()) bar->ActivateCard(code);
}

void VarnEffectsManager::OnPowerCardCollected(int code, Vector3 loc) {
    if (PowerCardUIManager* bar = PowerCardUIManager::Instance()) {
        bar->SetPowerCardFly(code, loc);
    } else {
        // Without a bar to fly to, the card lands at once.
        OnPowerCardUIReached(code);
    }
}

void VarnEffectsManager::OnPowerCardUIReached(int code) {
    // One change in the store, so a second game on it cannot come between the read and the write.
    Engine().Prefs().AddInt(CountKey(code), 1, STARTCOUNT, 0);
    Engine().Trace().Emit("card_added", {{"code", code}});
    // The slot is told last because OnCardAdded reads the stock back through GetPowerCardCount;
    // told earlier, it would show the old number.
    if (PowerCardUIManager* bar = PowerCardUIManager::Instance()) bar->AddCard(code);
}

// After a true result PowerCardUI turns its button off, so an effect has to call ActivateCard
// later, from a timer or a routine. Called before this method returns, it would be undone at once
// by the slot.
bool VarnEffectsManager::OnPowerCardBtnPressed(int code) {
    // A card that cannot be taken from the stock (none left, or the store cannot be written) is
    // not played: no free card.
    if (!Engine().Prefs().Spend(CountKey(code), 1, STARTCOUNT)) {
        Log::Warning("Power card " + std::to_string(code) + " not played: the stock could not be taken from");
        return false;
    }
    Engine().Trace().Emit("card_played", {{"card", code == FIRSTAIDCODE ? "first aid"
                                                   : code == JKARACODE  ? "war-cry"
                                                   : code == PLANECODE  ? "bomber"
                                                                        : "unknown"},
                                          {"code", code}});
    Log::Info("Power Card button presed " + std::to_string(code));
    DoEffect(code);
    return true;
}

void VarnEffectsManager::DoEffect(int code) {
    switch (code) {
        case FIRSTAIDCODE:
            DoFirstAidEffect();
            break;
        case JKARACODE:
            DoJkaraEffect();
            break;
        case PLANECODE:
            DoPlaneEffect();
            break;
        default:
            break;
    }
}

void VarnEffectsManager::DoFirstAidEffect() {
    if (VarnPlayer* player = VarnPlayer::Instance()) player->DoFirstAidEffect();
    // Set whether or not a player was there to be healed, since this timer is what gives the
    // button back.
    CallLater(firstAidTime, "OnFirstAidEffectOver", [this] { OnFirstAidEffectOver(); });
    if (LocalSoundPlayer* sounds = LocalSoundPlayer::Instance()) sounds->PlayItemCollectSound();
}

void VarnEffectsManager::OnFirstAidEffectOver() {
    ActivateCard(FIRSTAIDCODE);
}

void VarnEffectsManager::DoJkaraEffect() {
    if (VarnEnemyManager* enemies = VarnEnemyManager::Instance()) enemies->DoJkaraEffect();
    const VarnPlayer* player = VarnPlayer::Instance();
    // The wave needs both the prefab and a player to stand at; the enemies have been dealt with
    // above in either case.
    if (JkaraEffectPrefab && player) {
        GameObject* wave = Instantiate(*JkaraEffectPrefab, player->GetTransform()->Position(),
                                       Quaternion::Euler({JkaraTilt, 0, 0}));
        Destroy(wave, jkaraDestroyTime);
    }
    // The same 5 seconds as the wave's life, so the button returns as the wave goes. It stands
    // outside the condition so that the button also returns when no wave was made.
    CallLater(jkaraDestroyTime, "OnJkaraEffectOver", [this] { OnJkaraEffectOver(); });
}

void VarnEffectsManager::OnJkaraEffectOver() {
    ActivateCard(JKARACODE);
}

void VarnEffectsManager::DoPlaneEffect() {
    if (!PlaneEffectPrefab) {
        Log::Error(DebugName() + ": field PlaneEffectPrefab is not set; no bomber flies");
    } else {
        const Transform& t = PlaneEffectPrefab->transform;
        // It flies over this stage only: the next build clears it with the stage's other extras.
        const VarnGroundManager* ground = VarnGroundManager::Instance();
        Transform* extras = ground ? ground->ExtraObjs.Get() : nullptr;
        GameObject* plane = Instantiate(*PlaneEffectPrefab, t.LocalPosition(), t.LocalRotation(), extras);
        _planeEffectInstance = Ref<GameObject>(plane);
        Destroy(plane, planeDestroyTime);
    }
    // Started even when no bomber flies: the routine then drops nothing, but its last step still
    // gives the button back.
    StartRoutine(BombThrowRoutine(), "BombThrowRoutine");
}

// The targets are the enemies on screen at launch; each drop lands beside the one nearest under
// the plane's track, within 5 units across the field.
Routine VarnEffectsManager::BombThrowRoutine() {
    // Taken before the first wait, so that wait counts towards the 3 seconds. Drops are tried at
    // about 0.5, 1.1, 1.7, 2.3 and 2.9 seconds, and the check at about 3.5 ends the loop and frees
    // the button.
    const double stopTime = GetTime().time + BombStrikeSeconds;
    const VarnEnemyManager* enemies = VarnEnemyManager::Instance();
    // The list is a copy held by the routine across its waits. Enemies may die or vanish
    // meanwhile, so every pass checks each one again.
    const std::vector<Ref<VarnEnemy>> targets =
        enemies ? enemies->GetVisibleEnemyList() : std::vector<Ref<VarnEnemy>>{};
    co_await Seconds(FirstBombAfter);
    while (GetTime().time < stopTime) {
        // The plane has a lifetime of its own; a pass that finds it gone drops nothing and the
        // routine goes on to its end.
        if (_planeEffectInstance) {
            const float px = _planeEffectInstance->transform.Position().x;
            // Starting from the reach makes the limit exclusive: an enemy 4.9 units off can be
            // chosen, one exactly 5 off cannot. Of two equally near, the earlier in the list stays
            // chosen.
            float best = BombReach;
            VarnEnemy* chosen = nullptr;
            for (const Ref<VarnEnemy>& target : targets) {
                if (!target || !target->IsAlive()) continue;
                const float d = std::fabs(target->GetTransform()->Position().x - px);
                if (d < best) {
                    best = d;
                    chosen = target.Get();
                }
            }
            if (chosen && ObjectPoolManager::Instance) {
                Random& random = Engine().GameRandom();
                // Drawn from the game's generator only when a bomb is due, x before z; another
                // order or extra draws would change what later users of that generator get.
                const float rx = random.Range(-BombScatter, BombScatter);
                const float rz = random.Range(-BombScatter, BombScatter);
                GameObject* bomb = ObjectPoolManager::Instance->SpawnFromPool(
                    "planeExplosion", chosen->GetTransform()->Position() + Vector3{rx, 0, rz},
                    Quaternion::Identity());
                if (Explosion* blast = bomb ? bomb->GetComponent<Explosion>() : nullptr)
                    blast->source = "Bomber";
            }
        }
        co_await Seconds(BombInterval);
    }
    ActivateCard(PLANECODE);
}

}  // namespace varn
