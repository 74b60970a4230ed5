/*
 * Holds input events until their frame comes, then passes them on: fingers to the UI event system,
 * keys and presses to the engine's game input. PollInput applies what is due and logs it in the
 * order applied.
 */
#include "app/SimInput.h"

#include <algorithm>

#include "platform/core/EngineContext.h"
#include "platform/core/Scene.h"
#include "platform/ui/GameInput.h"
#include "platform/ui/UIEventSystem.h"

namespace varn {

void SimInput::Queue(InputEvent event) {
    // A frame already polled cannot be served, so the event moves to the next one: after frame 10
    // is polled, an event for frame 4 becomes 11.
    if (event.frame < nextFrame) event.frame = nextFrame;
    queued.push_back(event.Normalised());
}

bool SimInput::IsDown(int pointer) const {
    return std::find(down.begin(), down.end(), pointer) != down.end();
}

void SimInput::PollInput(Scene& scene) {
    const int64_t frame = scene.time.frameCount;
    // Stable: events of one frame apply in the order they were queued.
    std::stable_sort(queued.begin(), queued.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    size_t n = 0;
    while (n < queued.size() && queued[n].frame <= frame) {
        InputEvent e = queued[n++];
        // Logged under the frame it took effect in, so that a replay applies it at the same point.
        e.frame = frame;
        Apply(e);
        applied.push_back(e);
    }
    queued.erase(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(n));
    nextFrame = frame + 1;
}

void SimInput::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Down:
            ui.PointerDown(e.pointer, e.position);
            // A repeated Down still reaches the UI but adds no second entry for the finger.
            if (!IsDown(e.pointer)) down.push_back(e.pointer);
            break;
        case InputEvent::Kind::Move:
            ui.PointerMove(e.pointer, e.position);
            break;
        case InputEvent::Kind::Up:
            ui.PointerUp(e.pointer, e.position);
            std::erase(down, e.pointer);
            break;
        case InputEvent::Kind::Keys:
            ui.GetScene().Engine().Input().SetKeyboardAxes(e.position);
            break;
        case InputEvent::Kind::Press:
            ui.GetScene().Engine().Input().Press(e.button);
            break;
    }
}

void SimInput::EndFrame(Scene&) {
    ui.GetScene().Engine().Input().EndFrame();
}

}  // namespace varn
