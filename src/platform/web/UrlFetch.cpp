// In the page: file addresses read the page's own file system; http and https are fetched by a
// synchronous request of the page, the one blocking kind a browser offers.
#include "platform/net/UrlFetch.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

// clang-format off
EM_JS(char*, VarnFetchTextNow, (const char* url, int* length), {
    try {
        const request = new XMLHttpRequest();
        request.open("GET", UTF8ToString(url), false);
        request.overrideMimeType("text/plain; charset=x-user-defined");
        request.send(null);
        if (request.status < 200 || request.status > 299) return 0;
        const text = request.responseText;
        const pointer = _malloc(text.length + 1);
        for (let i = 0; i < text.length; ++i) HEAPU8[pointer + i] = text.charCodeAt(i) & 0xff;
        HEAP32[length >> 2] = text.length;
        return pointer;
    } catch (error) {
        return 0;
    }
});
// clang-format on

namespace varn {

std::optional<std::string> UrlFetch::Text(const std::string& url) {
    if (url.starts_with("file://")) {
        std::ifstream in(url.substr(7), std::ios::binary);
        if (!in) {
            Log::Warning("cannot fetch " + url + ": no such file");
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        Log::Warning("cannot fetch " + url + ": only http, https and file addresses are followed");
        return std::nullopt;
    }
    int length = 0;
    char* bytes = VarnFetchTextNow(url.c_str(), &length);
    if (!bytes) {
        Log::Warning("cannot fetch " + url);
        return std::nullopt;
    }
    std::string text(bytes, static_cast<size_t>(length));
    std::free(bytes);
    return text;
}

}  // namespace varn
