/*
 * Opens an SDL window with its renderer, passes on system events and presents frames. Open builds
 * the object step by step and returns it only when both window and renderer exist. After that the
 * owner calls PumpEvents to collect input and the wish to quit, and Present to show what was
 * drawn. The destructor undoes the steps in reverse.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace varn {

std::unique_ptr<Window> Window::Open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // From here on, an early return destroys this object, and its destructor frees whatever was
    // made and quits the subsystems started above.
    std::unique_ptr<Window> w(new Window());
    // SDL reads this hint when a texture is created, so it is set before there are any; "1" means
    // linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options.width, options.height, flags);
    if (!w->window) {
        Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to drawing on the CPU, without asking for vsync.
    if (!w->renderer) w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer) {
        Log::Error(std::string("Window: cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "offscreen") {
        Log::Warning("Window: no display found; drawing offscreen, where nobody sees it");
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer, &info) == 0) {
        // Read back from the renderer, as the request for vsync may not have been met.
        w->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(w->renderer, &pw, &ph);
        Log::Info("Window: " + std::to_string(pw) + "x" + std::to_string(ph) + " pixels on " +
                  (driver ? driver : "?") + ", renderer " + info.name +
                  (w->vsync ? ", vsync" : ", no vsync"));
    }
    return w;
}

Window::~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    // SDL counts starts per subsystem, so this gives back just the one taken in Open.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last one out lets SDL free what it holds beyond its subsystems (its D-Bus connection).
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

GameView Window::View() const {
    int w = 0, h = 0;
    // The size is in pixels, not in window points, which differ on a HiDPI screen.
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return GameView::Fit(w, h);
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quitRequested = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested = true;
        // A listener must not add another one from here, since growing the vector would invalidate
        // this loop.
        for (const auto& listener : listeners) listener(e);
    }
}

void Window::Present() {
    SDL_RenderPresent(renderer);
}

float Window::PixelsPerPoint() const {
    int points = 0, pixels = 0, h = 0;
    SDL_GetWindowSize(window, &points, &h);
    SDL_GetRendererOutputSize(renderer, &pixels, &h);
    // 1080 pixels over 540 points give 2; a window without width counts as 1.
    return points > 0 ? float(pixels) / float(points) : 1.0f;
}

void Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners.push_back(std::move(listener));
}

}  // namespace varn
