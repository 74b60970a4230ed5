#include "platform/render/GameView.h"

#include <algorithm>
#include <cstdint>

namespace varn {

GameView GameView::Fit(int windowWidth, int windowHeight) {
    const int w = std::max(windowWidth, 1);
    const int h = std::max(windowHeight, 1);
    // Compare in integers so an exact 9:16 window is never given bars by rounding.
    if (int64_t(w) * kAspectHeight <= int64_t(h) * kAspectWidth) return {0, 0, w, h};
    const int viewWidth = std::max(1, int((int64_t(h) * kAspectWidth + kAspectHeight / 2) / kAspectHeight));
    return {(w - viewWidth) / 2, 0, viewWidth, h};
}

}  // namespace varn
