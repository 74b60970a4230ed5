// Runs the scene's timed routines: starts them, resumes the ones whose wait is over once a frame, and
// ends them when stopped. A routine stopped while it runs is destroyed after it suspends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"

namespace varn {

class Component;
struct Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& clock) : clock(clock) {}

    // Runs the routine at once up to its first wait; `name` appears in error lines.
    RoutineHandle Start(Routine routine, Component* owner, std::string name);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // Resumes every routine whose wait is over; routines started during the tick wait for the next.
    void Tick();

private:
    struct Entry {
        uint64_t id = 0;
        Component* owner = nullptr;
        std::string name;
        Routine routine;
        bool stopped = false;
        bool inRun = false;  // being resumed (possibly further down the call stack)
    };

    void RunUntilBlocked(Routine::Handle h);
    void TickOne(Routine::Handle h);
    bool Due(const Routine::promise_type& p) const;
    void Advance(Entry& entry, bool first);
    void Finish(Entry& entry);

    const Time& clock;
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 1;
};

}  // namespace varn
