/*
 * Blocks its caller, running done once after frame first returns false.
 */
#include "platform/render/FrameLoop.h"

namespace varn {

void FrameLoop::Run(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {
    }
    done();
}

}  // namespace varn
