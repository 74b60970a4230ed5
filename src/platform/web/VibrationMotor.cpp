// The browser's vibration (navigator.vibrate), where it has one: phones' browsers mostly do, some
// (Safari) do not, and there the game simply does not buzz.
#include "platform/ui/VibrationMotor.h"

#include <emscripten.h>

namespace varn {

std::function<void(int)> VibrationMotor::Backend() {
    const bool present = EM_ASM_INT({ return navigator.vibrate instanceof Function ? 1 : 0; });
    if (!present) return {};
    return [](int milliseconds) { EM_ASM({ navigator.vibrate($0); }, milliseconds); };
}

}  // namespace varn
