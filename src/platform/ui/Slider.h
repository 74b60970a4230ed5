// A horizontal slider: a press or drag on its track sets a value from 0 to 1, moving the knob and
// the fill; listeners hear every change.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace varn {

class Image;
class UIRect;

class Slider : public Component, public PointerHandler {
public:
    float value = 1;   // 0..1
    Ref<UIRect> knob;  // moved along the track's width
    Ref<Image> fill;   // filled up to the value
    bool interactable = true;

    Slider() = default;
    // A copy takes the authored values; listeners stay with the original.
    Slider(const Slider& o)
        : Component(o), value(o.value), knob(o.knob), fill(o.fill), interactable(o.interactable) {}

    void AddListener(std::function<void(float)> listener) { listeners.push_back(std::move(listener)); }
    // Sets the value (kept in 0..1) and shows it; notify: tell the listeners.
    void SetValue(float v, bool notify = true);

    void OnStart() override { SetValue(value, false); }
    void OnPointerDown(const PointerEvent& e) override { Follow(e); }
    void OnDrag(const PointerEvent& e) override { Follow(e); }
    void Describe(Fields& f) override;

private:
    void Follow(const PointerEvent& e);
    void Show();

    std::vector<std::function<void(float)>> listeners;
};

}  // namespace varn
