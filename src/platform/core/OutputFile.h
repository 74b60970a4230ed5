// Writes a whole output file (a report, a record, a picture) and checks it after the last write
// and the close, so that a full disk is an error naming the file rather than a silent loss.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace varn {

class OutputFile {
public:
    // False, with error "cannot write FILE: why", when any part of bytes did not reach the file.
    static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& error);
};

}  // namespace varn
