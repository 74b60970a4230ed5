/*
 * A quit request stays set until it is cleared, while the pause flag follows whatever value was
 * last given.
 */
#include "platform/core/Application.h"

namespace varn {

namespace {
bool paused = false;
bool quit = false;
}  // namespace

bool Application::Paused() {
    return paused;
}

void Application::SetPaused(bool value) {
    paused = value;
}

void Application::RequestQuit() {
    quit = true;
}

bool Application::QuitRequested() {
    return quit;
}

void Application::ClearQuit() {
    quit = false;
}

}  // namespace varn
