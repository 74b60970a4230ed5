// The root of a screen-space UI: everything under it is laid out in reference pixels of a
// 1080x1920 screen and scaled to the game view.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace varn {

class Canvas : public Component {
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    int sortingOrder = 0;             // higher canvases draw above and take touches first

    // Screen pixels per reference pixel for the current game view.
    float ScaleFactor() const;
    void Describe(Fields& f) override;
};

}  // namespace varn
