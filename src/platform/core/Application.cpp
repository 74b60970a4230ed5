#include "platform/core/Application.h"

namespace varn {

namespace {
bool paused = false;
}

bool Application::Paused() {
    return paused;
}

void Application::SetPaused(bool value) {
    paused = value;
}

}  // namespace varn
