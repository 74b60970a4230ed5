/*
 * Queues recorded events just before the frame they belong to, walking once through a list sorted
 * by frame.
 */
#include "app/InputPlayback.h"

#include <algorithm>

#include "app/SimInput.h"
#include "platform/core/Scene.h"

namespace varn {

InputPlayback::InputPlayback(std::vector<InputEvent> all) {
    for (const InputEvent& e : all) {
        if (e.source != InputEvent::Source::Runner) events.push_back(e);
    }
    // A stable sort keeps one frame's events in recorded order, such as a down before its up.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
}

void InputPlayback::Decide(Scene& scene, SimInput& input, bool) {
    const int64_t coming = scene.time.frameCount + 1;
    while (next < events.size() && events[next].frame <= coming) input.Queue(events[next++]);
}

}  // namespace varn
