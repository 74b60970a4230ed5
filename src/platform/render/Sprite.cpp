#include "platform/render/Sprite.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>

#include "platform/core/Log.h"

namespace varn {

namespace {

std::atomic<uint64_t> nextSpriteId{1};

std::filesystem::path& RootPath() {
    static std::filesystem::path root = std::filesystem::path(VARN_SOURCE_DIR) / "assets" / "resources";
    return root;
}

std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Loaded() {
    static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> loaded;
    return loaded;
}

struct PixelSize {
    int width, height;
};

bool IsPng(const std::vector<unsigned char>& b) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return b.size() >= 24 && std::memcmp(b.data(), kSignature, 8) == 0;
}

bool IsSvg(const std::vector<unsigned char>& b) {
    const std::string_view head(reinterpret_cast<const char*>(b.data()), std::min<size_t>(b.size(), 4096));
    return head.find("<svg") != std::string_view::npos;
}

PixelSize PngSize(const std::vector<unsigned char>& b) {
    auto be32 = [&](size_t at) {
        return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]);
    };
    return {be32(16), be32(20)};
}

// A length attribute in pixels ("128" or "128px"); nothing for other units.
std::optional<float> PixelLength(const std::string& tag, const char* name) {
    const std::regex re(std::string("\\s") + name + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?\\s*[\"']");
    std::smatch m;
    if (!std::regex_search(tag, m, re)) return std::nullopt;
    return std::stof(m[1].str());
}

// The natural size from the root element's width and height, else its viewBox, else by
// rasterising it once at that size.
std::optional<PixelSize> SvgSize(const std::vector<unsigned char>& b) {
    const std::string text(b.begin(), b.end());
    const size_t start = text.find("<svg");
    const size_t end = text.find('>', start);
    if (start != std::string::npos && end != std::string::npos) {
        const std::string tag = text.substr(start, end - start);
        const auto w = PixelLength(tag, "width");
        const auto h = PixelLength(tag, "height");
        if (w && h && *w > 0 && *h > 0) return PixelSize{int(std::ceil(*w)), int(std::ceil(*h))};
        const std::regex viewBox(
            "viewBox\\s*=\\s*[\"']\\s*[-0-9.]+[\\s,]+[-0-9.]+[\\s,]+([0-9.]+)[\\s,]+([0-9.]+)");
        std::smatch m;
        if (std::regex_search(tag, m, viewBox)) {
            const float vw = std::stof(m[1].str()), vh = std::stof(m[2].str());
            if (vw > 0 && vh > 0) return PixelSize{int(std::ceil(vw)), int(std::ceil(vh))};
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(b.data(), int(b.size()));
    SDL_Surface* s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) return std::nullopt;
    const PixelSize size{s->w, s->h};
    SDL_FreeSurface(s);
    return size;
}

std::optional<std::vector<unsigned char>> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Resource paths stay inside the resources folder: no absolute paths, no "..".
bool IsSafeResourcePath(std::string_view path) {
    const std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::shared_ptr<Sprite> LoadFromDisk(std::string_view resourcePath) {
    const std::string path(resourcePath);
    if (!IsSafeResourcePath(path)) {
        Log::Warning("Sprite \"" + path + "\": not a resource path; drawing a placeholder");
        return Sprite::Placeholder(path);
    }
    const std::filesystem::path base = RootPath() / path;
    std::vector<std::filesystem::path> candidates;
    if (base.has_extension()) candidates.push_back(base);
    candidates.push_back(std::filesystem::path(base.string() + ".svg"));
    candidates.push_back(std::filesystem::path(base.string() + ".png"));
    for (const auto& file : candidates) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        auto bytes = ReadFile(file);
        std::shared_ptr<Sprite> sprite = bytes ? Sprite::FromBytes(path, std::move(*bytes)) : nullptr;
        if (sprite) return sprite;
        Log::Warning("Sprite \"" + path + "\": " + file.string() +
                     " is not a readable SVG or PNG; drawing a placeholder");
        return Sprite::Placeholder(path);
    }
    Log::Warning("Sprite \"" + path + "\": no file " + base.string() + ".svg or .png; drawing a placeholder");
    return Sprite::Placeholder(path);
}

}  // namespace

std::shared_ptr<const Sprite> Sprite::Load(std::string_view resourcePath) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(resourcePath); it != loaded.end()) return it->second;
    std::shared_ptr<const Sprite> sprite = LoadFromDisk(resourcePath);
    loaded.emplace(std::string(resourcePath), sprite);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromBytes(std::string path, std::vector<unsigned char> bytes) {
    std::optional<PixelSize> size;
    Format format = Format::Placeholder;
    if (IsPng(bytes)) {
        size = PngSize(bytes);
        format = Format::Png;
    } else if (IsSvg(bytes)) {
        size = SvgSize(bytes);
        format = Format::Svg;
    }
    if (!size || size->width <= 0 || size->height <= 0) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->id = nextSpriteId++;
    sprite->path = std::move(path);
    sprite->format = format;
    sprite->pixelWidth = size->width;
    sprite->pixelHeight = size->height;
    sprite->bytes = std::move(bytes);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Placeholder(std::string path) {
    auto sprite = std::make_shared<Sprite>();
    sprite->id = nextSpriteId++;
    sprite->path = std::move(path);
    return sprite;
}

void Sprite::SetResourceRoot(std::filesystem::path root) {
    RootPath() = std::move(root);
}
const std::filesystem::path& Sprite::ResourceRoot() {
    return RootPath();
}
void Sprite::ClearLoaded() {
    Loaded().clear();
}

}  // namespace varn
