// A short vibration of the device in the player's hand, where the platform offers one: the web
// build hands it to the browser's vibration; the desktop has no motor to run and does nothing.
#pragma once

#include <functional>

namespace varn {

class Haptics {
public:
    // Runs the motor for about that long; nothing where there is none.
    static void Vibrate(int milliseconds);
    // What Vibrate calls: a platform's motor, or a test's listener. Empty: nothing.
    static void SetBackend(std::function<void(int milliseconds)> backend);
};

}  // namespace varn
