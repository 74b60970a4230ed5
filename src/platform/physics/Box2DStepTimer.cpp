// Box2D times every step and every island of it for its own profile, which the game never reads, by
// reading the wall clock several times a step. The program's own definitions of that timer stand in for
// the library's (the library calls it through its symbol table), so a step reads no clock: a simulation
// then runs on game time alone, and runs faster.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
