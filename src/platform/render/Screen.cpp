/*
 * Stores the view size, clamping each edge separately: 0 by 500 becomes 1 by 500.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace varn {

void Screen::SetSize(int w, int h) {
    width = std::max(w, 1);
    height = std::max(h, 1);
}

}  // namespace varn
