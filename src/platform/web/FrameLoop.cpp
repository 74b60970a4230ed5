// The browser's frame loop: one frame per animation frame of the page.
#include "platform/render/FrameLoop.h"

#include <emscripten.h>

#include <memory>

namespace varn {

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

void Step(void* data) {
    auto* loop = static_cast<Loop*>(data);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    loop->done();
    delete loop;
}

}  // namespace

void FrameLoop::Run(std::function<bool()> frame, std::function<void()> done) {
    // Owned by the loop from here on: the caller's stack is gone once the page takes over.
    auto* loop = new Loop{std::move(frame), std::move(done)};
    emscripten_set_main_loop_arg(&Step, loop, 0, false);
}

}  // namespace varn
