// The sim's input device: events queued for a frame reach the UI (fingers) and the game's input
// state (keys, buttons) in that frame's input step, as a person's would; every applied event is
// kept for the record file.
#pragma once

#include <vector>

#include "app/InputEvent.h"
#include "platform/core/SceneSystem.h"

namespace varn {

class UIEventSystem;

class SimInput : public SceneSystem {
public:
    explicit SimInput(UIEventSystem& ui) : ui(ui) {}

    // For the frame after the current one (or a later one, when event.frame says so).
    void Queue(InputEvent event);
    bool HasQueued() const { return !queued.empty(); }

    void PollInput(Scene& scene) override;
    void EndFrame(Scene& scene) override;

    // Everything applied so far, in order.
    const std::vector<InputEvent>& Applied() const { return applied; }
    // Fingers held now (down and not yet up).
    bool IsDown(int pointer) const;

private:
    void Apply(const InputEvent& e);

    UIEventSystem& ui;
    std::vector<InputEvent> queued;
    std::vector<InputEvent> applied;
    std::vector<int> down;
    int64_t nextFrame = 1;
};

}  // namespace varn
