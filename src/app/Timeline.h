// Draws a run's trace as an SVG picture, one timeline per stage: when the player got control, where
// he was hit and died, the enemies' fire and deaths, the cards played, the gate and the stage's end.
// It reads the trace as it is made and keeps only the lines it draws.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace varn {

class Timeline {
public:
    struct Stage {
        int mission = 0;
        int stage = 0;
        double start = 0;
        double end = 0;  // while the stage is open, its last line's time
        std::string result = "timeout";
        std::vector<nlohmann::ordered_json> events;  // the lines drawn
    };

    // A timeline of a whole trace at once.
    static Timeline Of(const std::vector<nlohmann::ordered_json>& events);

    void Read(const nlohmann::ordered_json& line);
    std::string Svg() const;
    bool Write(const std::string& path, std::string& error) const;

private:
    std::vector<Stage> stages;
    std::optional<size_t> open;  // the stage the lines go to
};

}  // namespace varn
