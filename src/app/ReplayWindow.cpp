/*
 * Gives a replay session a window to draw in: Open creates it and adds the drawing systems to the
 * session's scene, AfterFrame paces the run and watches the time limit, and Close reports whether
 * the screenshot was made. The window is owned here, but the renderer belongs to the scene, so
 * Close must run while the scene still has it.
 */
#include "app/ReplayWindow.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UIRenderer.h"

namespace varn {

ReplayWindow::ReplayWindow(Options options) : options(std::move(options)) {}

ReplayWindow::~ReplayWindow() = default;

bool ReplayWindow::Open(Scene& scene) {
    window = Window::Open({options.width, options.height, false, "Varn replay"});
    // Nothing has been added to the scene yet, so a failure leaves it as it was.
    if (!window) return false;
    const GameView view = window->View();
    if (view.width != options.width || view.height != options.height) {
        // The game sees the view's size; the recorded fingers were on a view of the record's size.
        Log::Warning("replay: the window's game view is " + std::to_string(view.width) + "x" +
                     std::to_string(view.height) + ", the record's " + std::to_string(options.width) + "x" +
                     std::to_string(options.height) +
                     "; the replay may go another way (--headless does not)");
    }
    renderer = &scene.AddSystem<Renderer>(*window);
    if (options.screenshotAt) renderer->ScreenshotAt(*options.screenshotAt, options.screenshotFile);
    // Comes after the renderer because it draws through it.
    scene.AddSystem<UIRenderer>(*renderer, *window);
    return true;
}

void ReplayWindow::AfterFrame(Scene& scene) {
    pacer.Wait(60);
    // Only sets a flag; the run stops when the session next asks QuitRequested. The tolerance lets
    // a clock just short of the limit through rounding count as there.
    if (options.quitAfter && scene.time.unscaledTime >= *options.quitAfter - 1e-6) timeUp = true;
}

bool ReplayWindow::QuitRequested() const {
    // The window is null until Open succeeds, so it is checked before it is asked.
    return timeUp || (window && window->QuitRequested());
}

int ReplayWindow::Close(Scene&) {
    // A null renderer counts as no screenshot, which covers a window that never opened.
    if (options.screenshotAt && !(renderer && renderer->ScreenshotWritten())) {
        Log::Error("replay: no screenshot was written to " + options.screenshotFile);
        return 1;
    }
    return 0;
}

}  // namespace varn
