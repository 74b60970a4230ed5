#include "app/Autopilot.h"

namespace varn {

void Autopilot::Decide(Scene&, SimInput&, bool) {}

}  // namespace varn
