/*
 * Gives the program's name and version as one fixed string.
 */
#include "app/Version.h"

namespace varn {
const char* VersionString() {
    return "varn 0.1.0";
}
}  // namespace varn
