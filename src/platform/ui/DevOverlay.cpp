/*
 * Averages the frame time on every Draw, shown or not, and when shown prints it with the scene's
 * counts and the added lines, stepping down from the top left.
 */
#include "platform/ui/DevOverlay.h"

#include <cstdio>

#include "platform/core/EngineContext.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace varn {

std::vector<std::string> DevOverlay::Lines(const Scene& scene) const {
    char frame[96];
    std::snprintf(frame, sizeof frame, "frame %.2f ms (%.0f fps)  scale %.2f", smoothedFrameMs,
                  smoothedFrameMs > 0 ? 1000.0 / smoothedFrameMs : 0.0, scene.time.timeScale);
    std::vector<std::string> lines = {frame, "objects " + std::to_string(scene.ObjectCount()) +
                                                 "  routines " + std::to_string(scene.routines.Count())};
    for (const auto& line : extraLines) lines.push_back(line());
    return lines;
}

void DevOverlay::Draw(Scene& scene) {
    // Smoothed over about half a second, so the figure can be read.
    const double ms = scene.time.unscaledDeltaTime * 1000.0;
    // Zero means no sample yet, so the first frame is taken whole; later, an average of 16 ms
    // followed by a 116 ms frame gives 15.52 + 3.48 = 19 ms.
    smoothedFrameMs = smoothedFrameMs == 0 ? ms : smoothedFrameMs * 0.97 + ms * 0.03;
    if (!shown) return;
    TextRenderer::Style style;
    // A view 1920 high gives size 32; below 720 the floor of 12 holds.
    style.size = std::max(12, scene.Engine().View().Height() / 60);
    style.outline = 2;
    style.vertical = TextRenderer::VAlign::Top;
    float y = float(scene.Engine().View().Height()) - 6;
    for (const std::string& line : Lines(scene)) {
        renderer.Texts().Draw(line, {6, y}, style);
        y -= float(style.size) * 1.25f;
    }
}

}  // namespace varn
