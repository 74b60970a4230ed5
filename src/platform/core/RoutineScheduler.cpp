/*
 * Drives the coroutines from one list of entries. Start adds an entry and runs it to its first
 * wait; Tick resumes those whose wait is over. Both go through Advance, which catches and logs
 * errors and frees a coroutine that has ended, while Stop and StopAll end entries from outside
 * through Finish. Entries leave the list only at the end of Tick, so a running routine may start
 * or stop others without shifting the list under the loop.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace varn {

namespace {
// Half a microsecond of slack so that waits summed from float frame times end on the intended frame.
constexpr double kWaitSlack = 1e-6;

std::string Describe(const std::exception_ptr& error) {
    try {
        // The message can only be read by rethrowing; a type outside std::exception gets the fixed
        // text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, std::string name) {
    // An empty routine gets the default handle, whose id 0 matches no entry because ids count from
    // 1.
    if (!routine.Valid() || routine.Done()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId++;
    entry->owner = owner;
    entry->name = std::move(name);
    entry->routine = std::move(routine);
    // The entry lives on the heap, so this reference still holds if the routine's first run starts
    // others and the vector grows.
    Entry& e = *entry;
    entries.push_back(std::move(entry));
    Advance(e, true);
    return RoutineHandle{e.id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries) {
        if (e->id == handle.id && !e->stopped) Finish(*e);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    // A null owner matches the routines that were started without one.
    for (auto& e : entries) {
        if (e->owner == owner && !e->stopped) Finish(*e);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const auto& e) { return e->id == handle.id && !e->stopped; });
}

size_t RoutineScheduler::Count() const {
    return std::count_if(entries.begin(), entries.end(), [](const auto& e) { return !e->stopped; });
}

void RoutineScheduler::Tick() {
    // Entries added during the loop lie past this count; Start has already given them their first
    // run.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries[i];
        if (e.stopped) continue;
        // Most routines sit out a timed wait: one not yet due is passed over without resuming.
        const auto& p = e.routine.handle.promise();
        using Wait = Routine::promise_type::Wait;
        // Until is left to Advance, whose try block catches a predicate that throws, and Child
        // too, because what it waits for is kept in the nested routine.
        if ((p.wait == Wait::Seconds || p.wait == Wait::Frame) && !Due(p)) continue;
        Advance(e, false);
    }
    std::erase_if(entries, [](const auto& e) { return e->stopped; });
}

// Marks the entry ended; its frame is destroyed now unless it is the one running, in which
// case Advance destroys it once the routine has suspended.
void RoutineScheduler::Finish(Entry& entry) {
    entry.stopped = true;
    if (!entry.inRun) entry.routine = Routine();
}

void RoutineScheduler::Advance(Entry& entry, bool first) {
    entry.inRun = true;
    const Routine::Handle root = entry.routine.handle;
    try {
        if (first) {
            root.promise().clock = &clock;
            RunUntilBlocked(root);
        } else {
            TickOne(root);
        }
    } catch (...) {
        // A wait predicate threw: it ends this routine like an error inside it.
        root.promise().error = std::current_exception();
    }
    entry.inRun = false;
    // Errors of nested routines arrive here as well, copied up from child to parent.
    if (root.promise().error) {
        std::string owner = entry.owner ? entry.owner->DebugName() : std::string("scene");
        Log::Error("routine " + entry.name + " of " + owner + " failed: " + Describe(root.promise().error));
        entry.stopped = true;
    }
    if (root.done()) entry.stopped = true;
    if (entry.stopped) entry.routine = Routine();
}

bool RoutineScheduler::Due(const Routine::promise_type& p) const {
    // A wait never ends in the frame it began: Seconds(0) begun in frame 10 is due in frame 11 at
    // the earliest.
    if (clock.frameCount <= p.startFrame) return false;
    switch (p.wait) {
        case Routine::promise_type::Wait::Frame:
            return true;
        case Routine::promise_type::Wait::Seconds:
            // A wait of 0.5 begun at time 2.0 is due from 2.499999 on.
            return clock.time - p.startTime >= p.seconds - kWaitSlack;
        case Routine::promise_type::Wait::Until:
            return p.until && p.until();
        default:
            return false;
    }
}

// Resumes h, then keeps going through nested routines that finish at once, until something waits.
void RoutineScheduler::RunUntilBlocked(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Running;
    h.resume();
    while (!h.done() && p.wait == Routine::promise_type::Wait::Child) {
        const Routine::Handle c = p.child.handle;
        if (!c) {
            p.error = std::make_exception_ptr(std::logic_error("awaited an empty routine"));
            return;
        }
        if (c.promise().wait == Routine::promise_type::Wait::NotStarted) {
            // The child has a promise of its own, and its waits read the clock from there.
            c.promise().clock = &clock;
            RunUntilBlocked(c);
        }
        // Tested before done(), because a coroutine that threw also counts as done. The parent is
        // not resumed, so it cannot catch a nested routine's error; it ends with it.
        if (c.promise().error) {
            p.error = c.promise().error;
            return;
        }
        // The child is waiting, so the parent stays on Child and TickOne looks again in a later
        // frame.
        if (!c.done()) return;
        // Frees the finished child before the parent goes on, as the parent may await another
        // routine next.
        p.child = Routine();
        p.wait = Routine::promise_type::Wait::Running;
        h.resume();
    }
}

// Goes down the chain to the innermost waiting routine and works back up. When a child finishes in
// this tick, its parent continues in the same tick, without a check of the clock.
void RoutineScheduler::TickOne(Routine::Handle h) {
    auto& p = h.promise();
    if (p.error || h.done()) return;
    if (p.wait == Routine::promise_type::Wait::Child) {
        const Routine::Handle c = p.child.handle;
        TickOne(c);
        if (c.promise().error) {
            p.error = c.promise().error;
            return;
        }
        if (!c.done()) return;
        p.child = Routine();
        RunUntilBlocked(h);
        return;
    }
    if (Due(p)) RunUntilBlocked(h);
}

}  // namespace varn
