// Drives the play loop: calls the frame function once a display frame until it returns false, then
// the done function. On the desktop Run blocks until then; in the browser each frame is one of the
// page's animation frames and Run returns to the page at once, so everything the frames use must
// be owned by the two functions.
#pragma once

#include <functional>

namespace varn {

class FrameLoop {
public:
    static void Run(std::function<bool()> frame, std::function<void()> done);
};

}  // namespace varn
