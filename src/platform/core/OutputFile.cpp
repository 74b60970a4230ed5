#include "platform/core/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace varn {

bool OutputFile::Write(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    int failure = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) failure = errno;
    // The buffer reaches the disk at the close: a full disk often shows only there.
    if (std::fclose(out) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

}  // namespace varn
