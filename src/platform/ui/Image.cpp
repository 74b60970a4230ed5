/*
 * Registers the image component by name and lists its fields for Fields, Graphic's own first.
 */
#include "platform/ui/Image.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/render/Sprite.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Image>("Image");
}

// Each number is the enumerator's position in the header, so reordering Type means changing this
// table too.
const EnumName Image::kTypeNames[2] = {{"Simple", 0}, {"Filled", 1}};
// The same pairing holds for FillMethod.
const EnumName Image::kFillMethodNames[3] = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};

void Image::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("sprite", sprite);
    f.Field("type", type, kTypeNames);
    f.Field("fillMethod", fillMethod, kFillMethodNames);
    f.Field("fillAmount", fillAmount);
    f.Field("fillOrigin", fillOrigin);
    f.Field("fillClockwise", fillClockwise);
    f.Field("preserveAspect", preserveAspect);
    f.Field("coversScreen", coversScreen);
}

}  // namespace varn
