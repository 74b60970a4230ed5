// Opens a web address in the device's browser. The game's opener asks the system; tests install
// one that records.
#pragma once

#include <memory>
#include <string>

namespace varn {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False (and an error logged) when the address could not be handed to a browser.
    virtual bool Open(const std::string& url) = 0;

    // Only http and https addresses are opened.
    static bool IsWebAddress(const std::string& url);

    // The system's browser.
    static std::unique_ptr<UrlOpener> System();
};

}  // namespace varn
