// A sprite drawn in its rectangle, tinted by its colour; filled images show only a part of it
// (a health bar, a card's cool-down sweep).
#pragma once

#include <memory>
#include <span>

#include "platform/core/Fields.h"
#include "platform/ui/Graphic.h"

namespace varn {

class Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    static const EnumName kTypeNames[2];
    static const EnumName kFillMethodNames[3];

    std::shared_ptr<const Sprite> sprite;  // none draws a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right,
                         // 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;
    // An opaque picture over the whole screen (the home screen's): while it shows, nothing of the
    // field would show through, so the field is neither drawn nor its pictures made.
    bool coversScreen = false;

    void Describe(Fields& f) override;
};

}  // namespace varn
