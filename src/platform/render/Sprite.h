// A picture from the resources folder, SVG (our art) or PNG, with its natural size. It is kept as
// the file's bytes so that SpriteCache can rasterise it at the size it is drawn at.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace varn {

class ResourceStore;

class Sprite {
public:
    enum class Format { Svg, Png, Placeholder };

    // Art is drawn at this many pixels per world unit.
    static constexpr float kPixelsPerUnit = 64;
    static constexpr int kPlaceholderPixels = 64;

    uint64_t id = 0;   // unique among all sprites made by this process
    std::string path;  // where it came from: its file, or the resource path that had none
    Format format = Format::Placeholder;
    int pixelWidth = kPlaceholderPixels;  // natural size
    int pixelHeight = kPlaceholderPixels;
    std::vector<unsigned char> bytes;  // the file's content

    // Size in world units at scale 1.
    Vector2 Size() const { return {pixelWidth / kPixelsPerUnit, pixelHeight / kPixelsPerUnit}; }
    bool IsPlaceholder() const { return format == Format::Placeholder; }

    // The sprite at a resource path (no extension: .svg is tried, then .png), through the game's
    // resource store, so it is read once and shared. A missing or unreadable file logs a warning
    // naming it and gives the placeholder.
    static std::shared_ptr<const Sprite> Load(ResourceStore& store, std::string_view resourcePath);
    // A sprite read from a file; the placeholder, with a warning naming the file, when it is
    // neither SVG nor PNG.
    static std::shared_ptr<const Sprite> FromFile(const std::filesystem::path& file, std::string path);
    // A sprite from file bytes; null when they are neither SVG nor PNG.
    static std::shared_ptr<Sprite> FromBytes(std::string path, std::vector<unsigned char> bytes);
    // The visible stand-in for a sprite that could not be loaded.
    static std::shared_ptr<Sprite> Placeholder(std::string path);
};

}  // namespace varn
