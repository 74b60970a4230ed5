// The game's desktop window: a resizable SDL window with HiDPI output, its renderer (vsync where
// the driver has it), the portrait game view inside it, and the events of the operating system.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderTarget.h"

struct SDL_Window;
union SDL_Event;

namespace varn {

class Window : public RenderTarget {
public:
    struct Options {
        int width = 540;  // in points; a HiDPI screen gives more pixels
        int height = 960;
        bool fullscreen = false;
        std::string title = "Varn";
    };

    // Null, with an error logged, when there is no display or SDL cannot open one.
    static std::unique_ptr<Window> Open(const Options& options);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() override;

    SDL_Renderer* SdlRenderer() const override { return renderer; }
    GameView View() const override;
    // Handles closing; every event also goes to the listeners, in the order they were added.
    void PumpEvents() override;
    void Present() override;

    bool QuitRequested() const { return quitRequested; }
    bool HasVsync() const { return vsync; }
    // Output pixels per window point (2 on a typical HiDPI screen).
    float PixelsPerPoint() const;
    void AddEventListener(std::function<void(const SDL_Event&)> listener);

private:
    Window() = default;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool quitRequested = false;
    bool vsync = false;
    std::vector<std::function<void(const SDL_Event&)>> listeners;
};

}  // namespace varn
