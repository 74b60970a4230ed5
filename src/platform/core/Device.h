// What the game may know of the machine it runs on: a stable identifier and the model name.
#pragma once

#include <string>

namespace varn {

class Device {
public:
    // A hash of the machine's id, salted with the game's name, so the raw id never leaves the
    // machine; the same on every run. "unknown" when the system gives no id.
    static std::string UniqueIdentifier();
    // The hardware's product name, else the system and processor names.
    static std::string Model();
};

}  // namespace varn
