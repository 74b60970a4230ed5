// Shows a replayed run in the game window, paced at 60 frames a second: the scene and its UI are
// drawn as in `varn play`, but the window's own input is not fed to the game (the record plays).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/SimSession.h"
#include "platform/render/FramePacer.h"

namespace varn {

class Renderer;
class Window;

class ReplayWindow : public SimSession::Display {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::optional<double> screenshotAt;  // seconds of the game's clock
        std::string screenshotFile;
        std::optional<double> quitAfter;
    };
    explicit ReplayWindow(Options options);
    ~ReplayWindow() override;

    bool Open(Scene& scene) override;
    void AfterFrame(Scene& scene) override;
    bool QuitRequested() const override;
    int Close(Scene& scene) override;

private:
    Options options;
    std::unique_ptr<Window> window;
    Renderer* renderer = nullptr;
    FramePacer pacer;
    bool timeUp = false;
};

}  // namespace varn
