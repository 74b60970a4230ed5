// Blocking download of one address into text: how a packaged asset is read where the assets folder
// is an address rather than a folder (a phone's package).
#pragma once

#include <optional>
#include <string>

namespace varn {

class UrlFetch {
public:
    // The body of a successful fetch (http and https answer 2xx; file addresses are read), or
    // nullopt when the address cannot be fetched. Only http, https and file addresses are followed;
    // https certificates and host names are verified. Blocks the caller until the transfer ends.
    static std::optional<std::string> Text(const std::string& url);
};

}  // namespace varn
