// The program's name and version, shown by --version and written into records and reports.
#pragma once

namespace varn {
const char* VersionString();
}
