#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/render/Screen.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<Canvas>("Canvas");
}

float Canvas::ScaleFactor() const {
    // A blend in log space, so a screen twice as wide and half as tall keeps the scale.
    const float w = std::log2(static_cast<float>(Engine().View().Width()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(Engine().View().Height()) / referenceResolution.y);
    return std::exp2(math::Lerp(w, h, math::Clamp(matchWidthOrHeight, 0.0f, 1.0f)));
}

void Canvas::Describe(Fields& f) {
    f.Field("referenceResolution", referenceResolution);
    f.Field("matchWidthOrHeight", matchWidthOrHeight);
    f.Field("sortingOrder", sortingOrder);
}

}  // namespace varn
