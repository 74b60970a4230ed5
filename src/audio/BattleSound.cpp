#include "audio/BattleSound.h"

#include "combat/Destructable.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<BattleSound>("BattleSound");
}  // namespace

void BattleSound::Describe(Fields& f) {
    f.Field("HitSounds", HitSounds);
    f.Field("DieSounds", DieSounds);
}

void BattleSound::OnCreate() {
    SoundElement::OnCreate();
    if (Destructable* health = GetComponent<Destructable>()) {
        health->OnHit.Add(this, [this] { PlayHitSound(); });
        health->OnDeath.Add(this, [this] { PlayHitSound(); });
    }
}

void BattleSound::PlayHitSound() {
    PlayRandom(HitSounds, "HitSounds");
}

void BattleSound::PlayDieSound() {
    PlayRandom(DieSounds, "DieSounds");
}

}  // namespace varn
