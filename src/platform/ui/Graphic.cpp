/*
 * Looks up the rectangle on the graphic's own object at each call and hit-tests against it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIRect.h"

namespace varn {

UIRect* Graphic::Rect() const {
    return GetGameObject()->GetComponent<UIRect>();
}

bool Graphic::HitTest(Vector2 screen) const {
    const UIRect* rect = Rect();
    // Without a UIRect beside it, the graphic is not hit.
    return rect && rect->ContainsScreenPoint(screen);
}

void Graphic::Describe(Fields& f) {
    f.Field("color", color);
    f.Field("raycastTarget", raycastTarget);
}

}  // namespace varn
