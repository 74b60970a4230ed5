/*
 * Stamps the clock at the input, draw and end steps of a frame, and keeps the two differences in
 * rings that Recent averages.
 */
#include "app/FrameTimer.h"

#include <algorithm>
#include <numeric>

namespace varn {

namespace {
double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

void FrameTimer::PollInput(Scene&) {
    frameStart = Clock::now();
}

void FrameTimer::Draw(Scene&) {
    drawStart = Clock::now();
}

void FrameTimer::EndFrame(Scene&) {
    const Clock::time_point end = Clock::now();
    logic[count % kWindow] = Milliseconds(drawStart - frameStart);
    draw[count % kWindow] = Milliseconds(end - drawStart);
    ++count;
}

FrameTimer::Averages FrameTimer::Recent() const {
    // Until the rings have filled, only the first count slots hold times; later every slot does,
    // in no particular order.
    const size_t n = std::min(count, kWindow);
    if (n == 0) return {};
    return {std::accumulate(logic.begin(), logic.begin() + n, 0.0) / double(n),
            std::accumulate(draw.begin(), draw.begin() + n, 0.0) / double(n), n};
}

}  // namespace varn
