// Whoever plays the game in a sim run: before each frame it may queue what a person would do in
// that frame (the autopilot looks at the scene; a recorded input file plays its events back).
#pragma once

namespace varn {

class Scene;
class SimInput;

class InputDriver {
public:
    virtual ~InputDriver() = default;
    // The inputs for the coming frame. inMission: a mission is being played (not the menus).
    virtual void Decide(Scene& scene, SimInput& input, bool inMission) = 0;
};

}  // namespace varn
