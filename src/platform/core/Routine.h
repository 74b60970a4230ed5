// Timed routines: C++20 coroutines that wait across frames. Only the scheduler resumes or destroys them.
//
//   Routine Foo::Blink() {
//       co_await Seconds(0.5);
//       co_await NextFrame();
//       co_await Until([this] { return ready; });
//       co_await OtherRoutine();  // a nested job: runs at once to its first wait
//   }
//
// Use `co_await` only as a whole statement; capture `this`, never references to a caller's locals.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif
#include <utility>

namespace varn {

struct Time;

struct NextFrameWait {};
struct SecondsWait {
    double seconds;
};
struct UntilWait {
    std::function<bool()> predicate;
};

inline NextFrameWait NextFrame() {
    return {};
}
inline SecondsWait Seconds(double s) {
    return {s};
}
inline UntilWait Until(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    // The coroutine function's signature, for error lines.
    const char* Name() const;

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
    friend class RoutineScheduler;
};

struct Routine::promise_type {
    // The default argument is read where the coroutine is entered: it names the routine itself.
#ifdef __cpp_lib_source_location
    explicit promise_type(std::source_location where = std::source_location::current())
        : function(where.function_name()) {}
#else
    // clang 14 over libstdc++ 12 (the fuzz build) has no std::source_location: the bare name.
    explicit promise_type(const char* where = __builtin_FUNCTION()) : function(where) {}
#endif

    enum class Wait { NotStarted, Running, Frame, Seconds, Until, Child };

    Wait wait = Wait::NotStarted;
    const Time* clock = nullptr;
    int64_t startFrame = 0;
    double startTime = 0;
    double seconds = 0;
    std::function<bool()> until;
    Routine child;
    std::exception_ptr error;
    const char* function;

    Routine get_return_object() {
        return Routine(Handle::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept {
        return {};
    }
    std::suspend_always final_suspend() noexcept {
        return {};
    }
    void return_void() {}
    void unhandled_exception() {
        error = std::current_exception();
    }

    std::suspend_always await_transform(NextFrameWait);
    std::suspend_always await_transform(SecondsWait w);
    std::suspend_always await_transform(UntilWait w);
    std::suspend_always await_transform(Routine&& nested);
};

// Names one started routine; a default handle names none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace varn
