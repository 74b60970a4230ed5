// A render target in memory, drawn by SDL's software renderer: drawing without a window (tests, tools).
#pragma once

#include <memory>

#include "platform/render/RenderTarget.h"

struct SDL_Surface;

namespace varn {

class OffscreenTarget : public RenderTarget {
public:
    // Null, with an error logged, when SDL cannot make it.
    static std::unique_ptr<OffscreenTarget> Create(int width, int height);
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    ~OffscreenTarget() override;

    SDL_Renderer* SdlRenderer() const override { return renderer; }
    GameView View() const override { return GameView::Fit(width, height); }

private:
    OffscreenTarget() = default;

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    int width = 0, height = 0;
};

}  // namespace varn
