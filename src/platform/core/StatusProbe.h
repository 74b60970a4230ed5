// A read-only view of the running game for the browser page's tests: the game hands it a function
// that describes the game as JSON text, and the page may call it (window.varnStatus) to read where
// things stand. It changes nothing; on the desktop nothing calls it.
#pragma once

#include <functional>
#include <string>

namespace varn {

class StatusProbe {
public:
    // Replaces the describing function; an empty one removes it.
    static void Set(std::function<std::string()> describe);
    // The current description, "null" when there is none.
    static std::string Describe();
};

}  // namespace varn
