/*
 * Checks routines and delayed calls, which a component starts and the scene's frames carry
 * forward. Runner's routines write a word into steps around their waits, so the tests read
 * progress from that list. StartRoutine runs the body up to its first wait before it returns,
 * which is why counts include one step made before any frame. Seconds follows scaled game time,
 * while NextFrame returns even when that time stands still.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace varn;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> steps;
    bool flag = false;

    Routine Waits() {
        steps.push_back("begin");
        co_await NextFrame();
        steps.push_back("frame");
        co_await Seconds(0.5);
        steps.push_back("seconds");
        // The lambda holds this, so the component has to outlive the wait. The flag is set from
        // outside by the test.
        co_await Until([this] { return flag; });
        steps.push_back("until");
    }
    Routine Inner() {
        steps.push_back("inner-begin");
        co_await Seconds(0.1);
        steps.push_back("inner-end");
    }
    Routine Outer() {
        steps.push_back("outer-begin");
        // Inner starts at once inside this wait, and Outer goes on only after Inner has ended.
        co_await Inner();
        steps.push_back("outer-end");
    }
    Routine Fails() {
        steps.push_back("fails-begin");
        co_await NextFrame();
        // Thrown after a wait, so it surfaces while the scene runs a frame and not inside
        // StartRoutine.
        throw std::runtime_error("broken record");
    }
    Routine Ticks() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine TimedTicks() {
        for (;;) {
            co_await Seconds(0.1);
            steps.push_back("timed");
        }
    }
    Routine StopsItself() {
        steps.push_back("before");
        // Called by a routine that is itself running. It must not come back from the wait that
        // follows.
        StopAllRoutines();
        co_await NextFrame();
        steps.push_back("after");
    }
};

class Routines : public ::testing::Test {
protected:
    Scene scene;
    // The initialisers depend on declaration order: scene, then obj, then r.
    GameObject* obj = scene.CreateObject("runner");
    Runner* r = obj->AddComponent<Runner>();
    size_t Count(const char* s) const { return std::count(r->steps.begin(), r->steps.end(), s); }
};

TEST_F(Routines, RunAtOnceToFirstWaitThenWaitInGameTime) {
    r->StartRoutine(r->Waits());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin"}));
    scene.RunFrames(1);
    EXPECT_EQ(r->steps.back(), "frame");
    scene.RunSeconds(0.45);
    EXPECT_EQ(r->steps.back(), "frame");
    // 0.45 s was short of the half second; 0.55 s is past it.
    scene.RunSeconds(0.1);
    EXPECT_EQ(r->steps.back(), "seconds");
    scene.RunFrames(5);
    EXPECT_EQ(r->steps.back(), "seconds");
    r->flag = true;
    scene.RunFrames(1);
    EXPECT_EQ(r->steps.back(), "until");
    // A finished routine leaves the scene's list.
    EXPECT_EQ(scene.routines.Count(), 0u);
}

TEST_F(Routines, SecondsWaitEndsOnFirstFrameAtOrPastItsDuration) {
    r->StartRoutine(r->TimedTicks());
    // 0.1 s at 1/60 s frames is exactly 6 frames; rounding must not push it to 7.
    scene.RunFrames(5);
    EXPECT_EQ(Count("timed"), 0u);
    scene.RunFrames(1);
    EXPECT_EQ(Count("timed"), 1u);
}

TEST_F(Routines, TimeScaleZeroFreezesSecondsButNextFrameStillReturns) {
    r->StartRoutine(r->Ticks());
    r->StartRoutine(r->TimedTicks());
    scene.time.timeScale = 0;
    scene.RunFrames(30);
    // One tick comes from StartRoutine and 30 from the frames, even with time frozen.
    EXPECT_EQ(Count("tick"), 31u);
    EXPECT_EQ(Count("timed"), 0u);
    scene.time.timeScale = 1;
    scene.RunFrames(6);
    // Six frames of 1/60 s make up the whole 0.1 s, so the 30 frozen frames counted for nothing.
    EXPECT_EQ(Count("timed"), 1u);
}

TEST_F(Routines, NestedRoutineRunsInsideItsParent) {
    r->StartRoutine(r->Outer());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    scene.RunSeconds(0.2);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
    EXPECT_EQ(scene.routines.Count(), 0u);
}

TEST_F(Routines, StoppedByDeactivationOrDestructionAndNeverResumed) {
    r->StartRoutine(r->Ticks());
    scene.RunFrames(2);
    obj->SetActive(false);
    // Taken after the switch-off, so any later rise would mean the old routine had resumed.
    // Switching the object on again does not revive it.
    size_t ticks = Count("tick");
    scene.RunFrames(3);
    obj->SetActive(true);
    scene.RunFrames(3);
    EXPECT_EQ(Count("tick"), ticks);

    // Stopped while Outer waits on Inner, so the nested pair must both go.
    r->StartRoutine(r->Outer());
    scene.Destroy(obj);
    scene.RunSeconds(0.5);
    EXPECT_EQ(scene.routines.Count(), 0u);
}

TEST_F(Routines, StopByHandleAndStopAllWhileRunning) {
    RoutineHandle h = r->StartRoutine(r->Ticks());
    EXPECT_TRUE(r->IsRunning(h));
    r->StopRoutine(h);
    EXPECT_FALSE(r->IsRunning(h));
    scene.RunFrames(2);
    // The single tick was made by StartRoutine, before the stop.
    EXPECT_EQ(Count("tick"), 1u);

    r->StartRoutine(r->StopsItself());
    scene.RunFrames(3);
    EXPECT_EQ(Count("before"), 1u);
    EXPECT_EQ(Count("after"), 0u);
}

TEST_F(Routines, ExceptionEndsOnlyItsRoutineAndIsLogged) {
    std::vector<std::string> errors;
    Log::SetListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    r->StartRoutine(r->Fails());
    r->StartRoutine(r->Ticks());
    scene.RunFrames(3);
    // The listener refers to the local errors vector, so it is removed before that vector goes out
    // of scope.
    Log::SetListener({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken record"), std::string::npos);
    EXPECT_NE(errors[0].find("Fails"), std::string::npos);
    // One tick at the start and three from the frames: the failure beside it cost Ticks nothing.
    EXPECT_EQ(Count("tick"), 4u);
}

TEST_F(Routines, DelayedCallsRunByNameSurviveDeactivationAndCancel) {
    int fired = 0;
    r->CallLater(0.5, "Reset", [&] { ++fired; });
    r->CallLater(0.5, "Other", [&] { fired += 10; });
    EXPECT_TRUE(r->IsCallPending("Reset"));
    r->CancelCall("Other");
    // Unlike routines, delayed calls keep counting down while their object is inactive.
    obj->SetActive(false);
    scene.RunSeconds(0.6);
    // Had "Other" not been cancelled, this would be 11.
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(r->IsCallPending("Reset"));

    r->CallLater(0.2, "Reset", [&] { ++fired; });
    r->CancelCalls();
    scene.RunSeconds(0.5);
    EXPECT_EQ(fired, 1);

    r->CallLater(0.2, "Reset", [&] { ++fired; });
    // The pending call must go with its component. Both obj and r dangle once the next frames have
    // run.
    scene.Destroy(obj);
    scene.RunSeconds(0.5);
    EXPECT_EQ(fired, 1);
}

}  // namespace
