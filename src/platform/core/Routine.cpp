/*
 * Owns the coroutine frame and records what the coroutine waits for. At a co_await the matching
 * await_transform notes the kind of wait and its starting point in the promise and suspends; the
 * scheduler reads those notes later to decide when to resume.
 */
#include "platform/core/Routine.h"

#include "platform/core/Time.h"

namespace varn {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The handle does not free its frame by itself, so the old one is destroyed before it is
        // overwritten.
        if (handle) handle.destroy();
        handle = std::exchange(o.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

std::suspend_always Routine::promise_type::await_transform(NextFrameWait) {
    wait = Wait::Frame;
    // The clock must be set in the promise before the first resume, because it is read here.
    startFrame = clock->frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(SecondsWait w) {
    wait = Wait::Seconds;
    startFrame = clock->frameCount;
    startTime = clock->time;
    seconds = w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(UntilWait w) {
    wait = Wait::Until;
    startFrame = clock->frameCount;
    until = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    // No start frame is noted: this wait ends when the child is done, not by the clock.
    wait = Wait::Child;
    child = std::move(nested);
    return {};
}

const char* Routine::Name() const {
    return handle ? handle.promise().function : "(empty routine)";
}

}  // namespace varn
