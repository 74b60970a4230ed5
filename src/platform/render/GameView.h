// The portrait rectangle of a window that the game is drawn in: the whole window, unless the window
// is wider than 9:16, when a centred 9:16 view with bars beside it.
#pragma once

namespace varn {

struct GameView {
    static constexpr int kAspectWidth = 9;
    static constexpr int kAspectHeight = 16;

    int x = 0, y = 0;  // top-left corner in window pixels
    int width = 0, height = 0;

    static GameView Fit(int windowWidth, int windowHeight);
    bool operator==(const GameView&) const = default;
};

}  // namespace varn
