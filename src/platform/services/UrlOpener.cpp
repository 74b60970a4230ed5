/*
 * Hands addresses to the system through SDL, and offers a separate text check that opens nothing.
 */
#include "platform/services/UrlOpener.h"

#include <SDL2/SDL.h>

#include "platform/core/Log.h"

namespace varn {

namespace {

class SystemUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::Error("UrlOpener: no browser took the address " + url + " (" + SDL_GetError() + ")");
        return false;
    }
};

}  // namespace

bool UrlOpener::IsWebAddress(const std::string& url) {
    const auto starts = [&url](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    if (!starts("https://") && !starts("http://")) return false;
    for (const char c : url) {
        // Refuses spaces and control characters. Without the cast, UTF-8 bytes could count as
        // negative and be refused too.
        if (static_cast<unsigned char>(c) <= ' ') return false;
    }
    return url.size() > 8;
}

std::unique_ptr<UrlOpener> UrlOpener::System() {
    return std::make_unique<SystemUrlOpener>();
}

}  // namespace varn
