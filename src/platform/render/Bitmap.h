// Pixels in memory, 0xAARRGGBB, top row first: screenshots and pictures read from or written to PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace varn {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // True when every pixel has the same colour (an empty bitmap is uniform).
    bool IsUniform() const;

    // Nothing, with an error naming the file, when it cannot be read.
    static std::optional<Bitmap> LoadPng(const std::filesystem::path& file);
    // False, with an error naming the file, when it cannot be written.
    bool SavePng(const std::filesystem::path& file) const;
};

}  // namespace varn
