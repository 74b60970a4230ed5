// A line or a few lines of text in its rectangle, drawn with the game's font and an outline so it
// reads over the battlefield.
#pragma once

#include <span>
#include <string>

#include "platform/core/Fields.h"
#include "platform/ui/Graphic.h"

namespace varn {

class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    static const EnumName kAlignmentNames[9];

    std::string text;
    int fontSize = 40;  // reference pixels
    Alignment alignment = Alignment::MiddleCenter;
    bool bold = false;
    bool outline = true;
    Color outlineColor{0, 0, 0, 0.75f};

    Text() { raycastTarget = false; }
    void Describe(Fields& f) override;
};

}  // namespace varn
