// Plays recorded input events back at their frames, in the order they were recorded (the runner's
// own menu clicks are left out: the runner makes them again).
#pragma once

#include <vector>

#include "app/InputDriver.h"
#include "app/InputEvent.h"

namespace varn {

class InputPlayback : public InputDriver {
public:
    explicit InputPlayback(std::vector<InputEvent> events);
    void Decide(Scene& scene, SimInput& input, bool inMission) override;
    bool Done() const { return next >= events.size(); }

private:
    std::vector<InputEvent> events;
    size_t next = 0;
};

}  // namespace varn
