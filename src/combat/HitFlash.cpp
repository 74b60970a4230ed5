/*
 * Turns the hit and death events of a Destructable on the same object into a short flash. The
 * events only set an end time; OnUpdate then derives colour and size from it each frame, so
 * nothing has to be undone when the time runs out.
 */
#include "combat/HitFlash.h"

#include "combat/Destructable.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Haptics.h"
#include "ui/VarnCamera.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<HitFlash>("HitFlash");
}

void HitFlash::Describe(Fields& f) {
    f.Field("body", body);
    f.Field("hurtFeedback", hurtFeedback);
    f.Field("shakePixels", shakePixels);
    f.Field("vibrateMilliseconds", vibrateMilliseconds);
}

void HitFlash::OnStart() {
    if (body) bodyScale = body->GetTransform()->LocalScale();
    destruct = Ref<Destructable>(GetComponent<Destructable>());
    if (destruct) {
        destruct->OnHit.Add(this, [this] { Flash(); });
        destruct->OnDeath.Add(this, [this] { Flash(); });
    }
}

void HitFlash::Flash() {
    // A new hit restarts the time instead of adding to it: hits at 1.00 s and 1.05 s end at 1.17
    // s.
    flashUntil = GetTime().time + FlashSeconds;
    if (!hurtFeedback) return;
    if (VarnCamera* camera = VarnCamera::Instance()) camera->Shake(shakePixels);
    if (VarnCamera::ShakeOn(Engine().Prefs())) Haptics::Vibrate(vibrateMilliseconds);
}

bool HitFlash::Flashing() const {
    return GetTime().time < flashUntil;
}

void HitFlash::OnUpdate() {
    if (!body) return;
    const bool on = Flashing();
    const Color tint = on ? FlashTint : Color::White();
    body->color = {tint.r, tint.g, tint.b, body->color.a};
    // Scaled from the size stored at start, so the flinch does not shrink the body further each
    // frame.
    body->GetTransform()->SetLocalScale(on ? bodyScale * Flinch : bodyScale);
}

}  // namespace varn
