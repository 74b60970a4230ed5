/*
 * Plays random hit and death clips for the object it sits on. OnCreate ties the hit clips to both
 * events of the Destructable; PlayDieSound is tied to neither and waits for a direct call.
 */
#include "audio/BattleSound.h"

#include "combat/Destructable.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<BattleSound>("BattleSound");
}  // namespace

void BattleSound::Describe(Fields& f) {
    f.Field("HitSounds", HitSounds);
    f.Field("DieSounds", DieSounds);
}

// The Destructable must already be on the object, since it is looked up only here.
void BattleSound::OnCreate() {
    SoundElement::OnCreate();
    Destructable* health = GetComponent<Destructable>();
    if (!health) {
        Log::Error(DebugName() + ": no Destructable on its object; hits and deaths make no sound");
        return;
    }
    // The killing hit raises OnDeath instead of OnHit: it sounds a hit clip too.
    health->OnHit.Add(this, [this] { PlayHitSound(); });
    health->OnDeath.Add(this, [this] { PlayHitSound(); });
}

void BattleSound::PlayHitSound() {
    PlayRandom(HitSounds, "HitSounds");
}

void BattleSound::PlayDieSound() {
    PlayRandom(DieSounds, "DieSounds");
}

}  // namespace varn
