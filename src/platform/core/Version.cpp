#include "platform/core/Version.h"

namespace varn {
// VARN_VERSION is the project's version in CMakeLists.txt, which the packages carry too.
const char* VersionString() {
    return "varn " VARN_VERSION;
}
}  // namespace varn
