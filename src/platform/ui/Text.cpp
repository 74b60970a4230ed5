/*
 * Registers the text component by name and lists its fields for Fields, after those of Graphic.
 */
#include "platform/ui/Text.h"

#include "platform/content/ComponentRegistry.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Text>("Text");
}

// The numbers follow the order of Alignment in the header, row by row from the top, and must
// change together with it.
const EnumName Text::kAlignmentNames[9] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                           {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                           {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};

void Text::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("text", text);
    f.Field("fontSize", fontSize);
    f.Field("alignment", alignment, kAlignmentNames);
    f.Field("bold", bold);
    f.Field("outline", outline);
    f.Field("outlineColor", outlineColor);
}

}  // namespace varn
