// What the page may call in the game (web/page.js): the read-only status for its tests.
#include <emscripten.h>

#include <string>

#include "platform/core/StatusProbe.h"

// The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* VarnStatus() {
    static std::string text;
    text = varn::StatusProbe::Describe();
    return text.c_str();
}
