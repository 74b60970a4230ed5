// As on the desktop, the program's own Box2D step timer reads no clock; in the browser build Box2D's
// timer has no fields to clear.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
