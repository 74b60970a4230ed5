/*
 * Passes vibration requests to one process-wide backend, dropping them while none is set.
 */
#include "platform/ui/Haptics.h"

#include <utility>

namespace varn {

namespace {
std::function<void(int)>& Backend() {
    // Built on first use, so SetBackend works even during static initialization.
    static std::function<void(int)> backend;
    return backend;
}
}  // namespace

void Haptics::Vibrate(int milliseconds) {
    if (milliseconds > 0 && Backend()) Backend()(milliseconds);
}

void Haptics::SetBackend(std::function<void(int milliseconds)> backend) {
    Backend() = std::move(backend);
}

}  // namespace varn
