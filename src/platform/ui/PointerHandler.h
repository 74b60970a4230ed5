// What a UI component receives from a finger: the press lands on the topmost touch target under
// it and goes to the nearest handler at or above that target; drags and the release follow the
// same handler; a click is a release over the object that was pressed.
#pragma once

#include "platform/ui/PointerEvent.h"

namespace varn {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace varn
