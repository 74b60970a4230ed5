// Util's logging sink: the library's own log lines are composed and handed here, and discarded.
#pragma once

#include <functional>
#include <string_view>

namespace varn {

class Object;

class UtilLog {
public:
    static void Log(std::string_view message);
    static void Log(std::string_view message, const Object* context);
    static void LogError(std::string_view message);
    // A test hook that sees every line before it is discarded; pass an empty function to remove it.
    static void SetLogListener(std::function<void(std::string_view)> listener);
};

}  // namespace varn
