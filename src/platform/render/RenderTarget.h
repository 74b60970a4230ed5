// Something the renderer draws into: an SDL renderer, and the game view inside its output.
#pragma once

#include <optional>

#include "platform/render/Bitmap.h"
#include "platform/render/GameView.h"

struct SDL_Renderer;

namespace varn {

class RenderTarget {
public:
    virtual ~RenderTarget() = default;

    virtual SDL_Renderer* SdlRenderer() const = 0;
    // The game view in output pixels.
    virtual GameView View() const = 0;
    // Called at the start of each frame: a window handles its events here.
    virtual void PumpEvents() {}
    // Shows what was drawn.
    virtual void Present() {}

    // The whole output as drawn so far; nothing (error logged) when it cannot be read.
    std::optional<Bitmap> ReadPixels() const;
};

}  // namespace varn
