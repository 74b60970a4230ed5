/*
 * Places the arrow anew each update from the gate's projected screen position, then adjusts it in
 * the parent's units. Without a rect, a gate or a main camera it stays where it was.
 */
#include "ui/ExitArrow.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraList.h"
#include "platform/ui/UIRect.h"

namespace varn {

namespace {
const bool registered = ComponentRegistry::Add<ExitArrow>("ExitArrow");
}

void ExitArrow::Describe(Fields& f) {
    f.Field("ExitGate", ExitGate);
}

void ExitArrow::OnStart() {
    rectTransform = Ref<UIRect>(GetComponent<UIRect>());
}

void ExitArrow::OnUpdate() {
    const Camera* cam = Engine().Cameras().Main();
    if (!rectTransform || !ExitGate || !cam) return;
    const Vector3 p = cam->WorldToScreen(ExitGate->Position());
    rectTransform->SetPosition({p.x, p.y});
    // Adjusted only after SetPosition, which would otherwise overwrite the shift and the cap. With
    // y pointing up, -40 is pulled down to -90, while -200 stays.
    Vector2& at = rectTransform->anchoredPosition;
    at.x += ShiftX;
    if (at.y > HighestY) at.y = HighestY;
}

}  // namespace varn
