/*
 * Returns an empty function, so callers must test it before calling.
 */
#include "platform/ui/VibrationMotor.h"

namespace varn {

std::function<void(int)> VibrationMotor::Backend() {
    return {};
}

}  // namespace varn
