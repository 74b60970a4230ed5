// The size in pixels of the game view that the camera and the UI draw into; settable headless.
#pragma once

namespace varn {

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int Width();
    static int Height();
    // Sizes below one pixel are taken as one.
    static void SetSize(int width, int height);
};

}  // namespace varn
