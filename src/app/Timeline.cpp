#include "app/Timeline.h"

#include <fstream>

namespace varn {

std::string Timeline::Svg(const std::vector<nlohmann::ordered_json>&) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
}

bool Timeline::Write(const std::string& path, const std::vector<nlohmann::ordered_json>& events,
                     std::string& error) {
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!(out << Svg(events))) {
        error = "cannot write the timeline to " + path;
        return false;
    }
    return true;
}

}  // namespace varn
