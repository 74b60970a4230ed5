// Whether the application is in the background (window minimised, phone app switched away). The
// input step sets it; services that must know (the advert network) read it.
#pragma once

namespace varn {

class Application {
public:
    static bool Paused();
    static void SetPaused(bool paused);
};

}  // namespace varn
