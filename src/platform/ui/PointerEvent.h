// One finger (or the mouse) as the UI sees it: screen pixels, origin at the bottom left.
#pragma once

#include "platform/core/Math.h"

namespace varn {

struct PointerEvent {
    int pointerId = 0;      // the mouse is -1; fingers count from 0
    Vector2 position;       // now
    Vector2 pressPosition;  // where it went down
    Vector2 delta;          // since the last event of this pointer
};

}  // namespace varn
