/*
 * Turns a pointer's place on the track into a value: presses and drags go through Follow to
 * SetValue, which clamps and stores it, moves knob and fill, then calls the listeners.
 */
#include "platform/ui/Slider.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UIRect.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Slider>("Slider");
}

void Slider::Describe(Fields& f) {
    f.Field("value", value);
    f.Field("knob", knob);
    f.Field("fill", fill);
    f.Field("interactable", interactable);
}

void Slider::SetValue(float v, bool notify) {
    const float clamped = math::Clamp01(v);
    const bool changed = clamped != value;
    value = clamped;
    Show();
    if (!notify || !changed) return;
    // Calls go over a copy, so a listener may add another without disturbing this loop.
    const auto now = listeners;
    for (const auto& l : now) l(value);
}

void Slider::Show() {
    if (fill) fill->fillAmount = value;
    const UIRect* track = GetComponent<UIRect>();
    if (knob && track) knob->anchoredPosition.x = (value - 0.5f) * track->Size().x;
}

// The value under the finger, measured across the track's width.
void Slider::Follow(const PointerEvent& e) {
    const UIRect* track = GetComponent<UIRect>();
    if (!interactable || !track) return;
    const float width = track->Size().x;
    if (width <= 0) return;
    const Vector2 local = track->ScreenToLocal(e.position);
    // Local x counts from the pivot: 50 on a track 200 wide with pivot 0.5 gives 0.25 + 0.5 =
    // 0.75.
    SetValue(local.x / width + track->pivot.x);
}

}  // namespace varn
