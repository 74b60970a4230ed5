// The size in pixels of the game view that the camera and the UI draw into; settable headless.
#pragma once

namespace varn {

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    int Width() const { return width; }
    int Height() const { return height; }
    // Sizes below one pixel are taken as one.
    void SetSize(int width, int height);

private:
    int width = kDefaultWidth;
    int height = kDefaultHeight;
};

}  // namespace varn
