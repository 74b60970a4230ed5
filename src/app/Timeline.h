// Draws a run's trace as an SVG picture, one timeline per stage: when the player got control, where
// he was hit and died, the enemies' fire and deaths, the cards played, the gate and the stage's end.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace varn {

class Timeline {
public:
    static std::string Svg(const std::vector<nlohmann::ordered_json>& events);
    static bool Write(const std::string& path, const std::vector<nlohmann::ordered_json>& events,
                      std::string& error);
};

}  // namespace varn
