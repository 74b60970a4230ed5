/*
 * Moves pixels between PNG files and memory through SDL_image, as 32-bit ARGB values in rows
 * without padding. Loading converts whatever format the file has into that layout; saving wraps
 * the pixels in a surface, encodes it into a string and passes that to OutputFile. Failures are
 * logged and come back as an empty optional or false.
 */
#include "platform/render/Bitmap.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/OutputFile.h"

namespace varn {

bool Bitmap::IsUniform() const {
    return pixels.empty() ||
           std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == pixels[0]; });
}

std::optional<Bitmap> Bitmap::LoadPng(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        Log::Error("Bitmap: cannot read " + file.string() + ": " + IMG_GetError());
        return std::nullopt;
    }
    // The copy below needs four bytes a pixel, whatever the file held; opaque red becomes
    // 0xFFFF0000. The result is a new surface, so the loaded one can go at once, even when
    // converting failed.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        Log::Error("Bitmap: cannot convert " + file.string() + ": " + SDL_GetError());
        return std::nullopt;
    }
    Bitmap b;
    b.width = s->w;
    b.height = s->h;
    b.pixels.resize(size_t(s->w) * s->h);
    SDL_LockSurface(s);
    // Copied row by row because a surface's pitch may be larger than its width times 4, while the
    // bitmap's rows follow each other directly.
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(&b.pixels[size_t(y) * s->w], static_cast<const char*>(s->pixels) + size_t(y) * s->pitch,
                    size_t(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return b;
}

namespace {

// A write-only SDL stream that appends to text.
SDL_RWops* StringSink(std::string& text) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &text;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return Sint64(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        // Only where the stream stands can be asked: the PNG encoder writes straight through.
        if (offset == 0 && whence != RW_SEEK_SET)
            return Sint64(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
        return SDL_SetError("an in-memory PNG is written straight through");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    // Frees the stream alone; the string belongs to the caller.
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

}  // namespace

bool Bitmap::SavePng(const std::filesystem::path& file) const {
    if (width <= 0 || height <= 0) {
        Log::Error("Bitmap: nothing to write to " + file.string());
        return false;
    }
    // The surface borrows the pixels rather than copying them, so they must outlive it and hold
    // width * height values. Freeing it leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height,
                                                        32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Error("Bitmap: cannot write " + file.string() + ": " + SDL_GetError());
        return false;
    }
    // Encoded in memory and then written whole: SDL_image does not report a failed close, so a
    // full disk would pass unseen.
    std::string png;
    SDL_RWops* sink = StringSink(png);
    // The 0 keeps SDL_image from closing the sink, so it is freed here once, whether encoding
    // worked or not.
    const bool encoded = sink && IMG_SavePNG_RW(s, sink, 0) == 0;
    if (sink) SDL_FreeRW(sink);
    SDL_FreeSurface(s);
    if (!encoded) {
        Log::Error("Bitmap: cannot write " + file.string() + ": " + IMG_GetError());
        return false;
    }
    std::string error;
    if (!OutputFile::Write(file, png, error)) {
        Log::Error("Bitmap: " + error);
        return false;
    }
    return true;
}

}  // namespace varn
