// Hands a fuzz target's input to the loaders as a file, the way they meet it in the game: written
// into a scratch folder of this process, which is removed when the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace varn::fuzz {

class FuzzInput {
public:
    // The scratch folder, made on first use.
    static const std::filesystem::path& Folder();
    // Writes the input to relativePath under the scratch folder (making its folders) and gives
    // the file's full path.
    static std::filesystem::path Write(const std::filesystem::path& relativePath, const uint8_t* data,
                                       size_t size);
    // Writes a fixed text the same way (a file the input may refer to).
    static std::filesystem::path WriteText(const std::filesystem::path& relativePath,
                                           const std::string& text);
};

}  // namespace varn::fuzz
