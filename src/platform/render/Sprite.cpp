/*
 * Turns picture files into Sprite objects without keeping any decoded pixels: the format is
 * recognised from the bytes, the natural size is read from the header or root tag, and the raw
 * bytes move into the sprite. The loader registered with ResourceStore goes through FromFile,
 * which hands the bytes to FromBytes and falls back to Placeholder when that gives null. FromBytes
 * and Placeholder both draw ids from one shared counter.
 */
#include "platform/render/Sprite.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/content/ResourceStore.h"
#include "platform/core/Log.h"

namespace varn {

namespace {

// Starts at 1, so 0 stays the id of a Sprite that neither factory made. SpriteCache keys its
// rasters by id, so two sprites sharing one would share pictures. Atomic, so concurrent loads
// still get distinct ids.
std::atomic<uint64_t> nextSpriteId{1};

struct PixelSize {
    int width, height;
};

bool IsPng(const std::vector<unsigned char>& b) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach to the end of the height field, which lets PngSize read offsets 16 to 23
    // unchecked.
    return b.size() >= 24 && std::memcmp(b.data(), kSignature, 8) == 0;
}

// Searches the first 4096 bytes rather than only the start, since an XML declaration or comments
// may precede the root element.
bool IsSvg(const std::vector<unsigned char>& b) {
    const std::string_view head(reinterpret_cast<const char*>(b.data()), std::min<size_t>(b.size(), 4096));
    return head.find("<svg") != std::string_view::npos;
}

// Needs a buffer that passed IsPng. Both fields are big-endian: bytes 00 00 02 1c give 2 * 256 +
// 28 = 540. A set top bit gives a negative size, which FromBytes rejects.
PixelSize PngSize(const std::vector<unsigned char>& b) {
    auto be32 = [&](size_t at) {
        return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]);
    };
    return {be32(16), be32(20)};
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of an attribute of an element's start tag; empty when it has none.
std::string Attribute(const std::string& tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // A match must follow whitespace, so looking for "width" passes over "stroke-width".
        if (at == 0 || !IsSpace(tag[at - 1])) continue;
        size_t i = at + name.size();
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        const size_t end = tag.find(tag[i], i + 1);
        if (end != std::string::npos) return tag.substr(i + 1, end - i - 1);
    }
    return {};
}

// Numbers separated by spaces or commas, each followed by nothing but the given unit.
std::vector<float> Numbers(const std::string& text, std::string_view unit = {}) {
    std::vector<float> out;
    const char* p = text.c_str();
    for (;;) {
        while (*p && (IsSpace(*p) || *p == ',')) ++p;
        if (!*p) return out;
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // One unreadable entry discards the whole list, so callers never see a partial result.
        if (end == p) return {};
        p = end;
        if (!unit.empty() && std::string_view(p).starts_with(unit)) p += unit.size();
        // With unit "px", "12px" and "12" both give 12, while "50%" and "10em" give an empty list.
        if (*p && !IsSpace(*p) && *p != ',') return {};  // another unit: not pixels
        out.push_back(v);
    }
}

// The natural size from the root element's width and height in pixels, else its viewBox, else
// by rasterising it once at that size.
std::optional<PixelSize> SvgSize(const std::vector<unsigned char>& b) {
    const std::string text(b.begin(), b.end());
    const size_t start = text.find("<svg");
    const size_t end = text.find('>', start);
    if (start != std::string::npos && end != std::string::npos) {
        const std::string tag = text.substr(start, end - start);
        const auto w = Numbers(Attribute(tag, "width"), "px");
        const auto h = Numbers(Attribute(tag, "height"), "px");
        if (w.size() == 1 && h.size() == 1 && w[0] > 0 && h[0] > 0) {
            // Rounded up so that a fractional edge isn't cut off: 23.5 becomes 24, and 0.4 becomes
            // 1 rather than 0.
            return PixelSize{int(std::ceil(w[0])), int(std::ceil(h[0]))};
        }
        const auto box = Numbers(Attribute(tag, "viewBox"));
        // The viewBox is min-x, min-y, width, height, so "0 0 24 32" gives 24 by 32.
        if (box.size() == 4 && box[2] > 0 && box[3] > 0) {
            return PixelSize{int(std::ceil(box[2])), int(std::ceil(box[3]))};
        }
    }
    // The stream reads b in place, so it is closed here while b is still alive; the surface has
    // pixels of its own.
    SDL_RWops* rw = SDL_RWFromConstMem(b.data(), int(b.size()));
    SDL_Surface* s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) return std::nullopt;
    const PixelSize size{s->w, s->h};
    SDL_FreeSurface(s);
    return size;
}

// Resource paths are relative to the resources folder, without extension: "Dev/Tree" is
// Dev/Tree.svg or Dev/Tree.png. A missing one is drawn as the placeholder.
const bool registered = ResourceStore::AddStandardLoader(
    typeid(Sprite), {".svg", ".png"},
    [](const std::filesystem::path& file) -> std::shared_ptr<const void> {
        return Sprite::FromFile(file, file.string());
    },
    [](const std::string& path) -> std::shared_ptr<const void> { return Sprite::Placeholder(path); });

}  // namespace

std::shared_ptr<const Sprite> Sprite::Load(ResourceStore& store, std::string_view resourcePath) {
    const std::string path(resourcePath);
    std::shared_ptr<const Sprite> sprite = store.Load<Sprite>(path);
    // Each fallback here builds a new sprite with a new id, so callers always get something to
    // draw.
    return sprite ? sprite : Placeholder(path);
}

std::shared_ptr<const Sprite> Sprite::FromFile(const std::filesystem::path& file, std::string path) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The path is copied, not moved, because the fallback below still needs it. Reading through
    // the stream buffer iterators doesn't set the stream's end-of-file state, so in still tells
    // whether the file opened.
    if (std::shared_ptr<Sprite> sprite = in ? FromBytes(path, std::move(bytes)) : nullptr) return sprite;
    Log::Warning("Sprite: " + file.string() + " is not a readable SVG or PNG; drawing a placeholder");
    return Placeholder(std::move(path));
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
    // Also catches bytes of neither format, for which size was never set.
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

// Format and size keep the class defaults, and bytes stays empty.
std::shared_ptr<Sprite> Sprite::Placeholder(std::string path) {
    auto sprite = std::make_shared<Sprite>();
    sprite->id = nextSpriteId++;
    sprite->path = std::move(path);
    return sprite;
}

}  // namespace varn
