// The developer overlay (F1): frame time, objects, routines, and whatever lines the game adds
// (pool sizes). Drawn over everything when shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace varn {

class Renderer;

class DevOverlay : public SceneSystem {
public:
    explicit DevOverlay(Renderer& renderer) : renderer(renderer) {}

    bool shown = false;
    void Toggle() { shown = !shown; }
    // A line computed each frame it is shown.
    void AddLine(std::function<std::string()> line) { extraLines.push_back(std::move(line)); }
    // The text it shows for this scene now, one line each.
    std::vector<std::string> Lines(const Scene& scene) const;

    void Draw(Scene& scene) override;

private:
    Renderer& renderer;
    std::vector<std::function<std::string()>> extraLines;
    double smoothedFrameMs = 0;
};

}  // namespace varn
