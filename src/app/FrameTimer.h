// Times each frame's work in two parts: the game's logic and physics (input to the last late
// update), and the drawing (every system's draw). The first system of the scene, so that it sees
// the frame start and the drawing start; the page's status reports the recent frames' average.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

#include "platform/core/SceneSystem.h"

namespace varn {

class FrameTimer final : public SceneSystem {
public:
    struct Averages {
        double logicMs = 0;
        double drawMs = 0;
        size_t frames = 0;  // how many frames the averages cover
    };

    void PollInput(Scene&) override;
    void Draw(Scene&) override;
    void EndFrame(Scene&) override;

    // Over the last kWindow frames.
    Averages Recent() const;

    static constexpr size_t kWindow = 120;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart, drawStart;
    std::array<double, kWindow> logic{}, draw{};
    size_t count = 0;
};

}  // namespace varn
