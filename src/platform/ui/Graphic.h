// Something the UI draws in its rectangle, with a colour; as a touch target it takes the presses
// that land on it (and keeps them from what lies beneath).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace varn {

class UIRect;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    UIRect* Rect() const;
    // Whether a press at this screen point lands on this graphic.
    virtual bool HitTest(Vector2 screen) const;
    void Describe(Fields& f) override;
};

}  // namespace varn
