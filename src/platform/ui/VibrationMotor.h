// The phone's vibration motor, where the platform has one: the browser's vibration in the web
// build. The desktop has no motor.
#pragma once

#include <functional>

namespace varn {

class VibrationMotor {
public:
    // What Haptics::SetBackend takes: runs the motor for that long. Empty where there is none.
    static std::function<void(int milliseconds)> Backend();
};

}  // namespace varn
