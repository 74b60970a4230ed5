/*
 * Checks when animation events fire and whom they reach. Small clips are built from JSON and
 * stepped with chosen frame lengths, and a probe on the same object records the calls. An event
 * fires in the frame whose step reaches its time, however many events or loops that step covers.
 * The later tests deal with calls that fail, find no receiver, or change the animator while its
 * events are being raised.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"

namespace varn::test {
namespace {

// Builds a controller with a single state named "Clip", which the animator enters at once. The
// events are pasted in as a list of JSON objects without the brackets.
std::string Clip(float length, bool loop, const std::string& events) {
    return R"({"layers": [{"name": "Base", "states": [{"name": "Clip", "length": )" + std::to_string(length) +
           R"(, "loop": )" + (loop ? "true" : "false") + R"(, "events": [)" + events + "]}]}]}";
}

TEST(AnimatorEventTest, TwoEventsInALoopingClipFireTwicePerCycleInTimeOrder) {
    // The events are listed out of time order on purpose; the calls must still come as Step, then
    // Hit.
    Rig rig(Clip(1, true, R"({"time": 0.75, "function": "Hit"}, {"time": 0.25, "function": "Step"})"));
    rig.Frames(30);  // three cycles
    EXPECT_EQ(rig.probe->calls, (std::vector<std::string>{"Step", "Hit", "Step", "Hit", "Step", "Hit"}));
}

// Many short steps between events: each event still comes once a cycle, in the step that reaches it.
TEST(AnimatorEventTest, EventsOfALongLoopInSmallStepsComeInTheStepThatReachesThem) {
    Rig rig(Clip(0.5f, true, R"({"time": 0.1, "function": "Step"}, {"time": 0.35, "function": "Hit"})"));
    const double dt = 1.0 / 60;
    rig.scene.RunFrames(600, dt);  // ten seconds: twenty cycles
    ASSERT_EQ(rig.probe->calls.size(), 40u);
    for (size_t i = 0; i < rig.probe->calls.size(); ++i) {
        // i / 2 is a whole-number division that gives the cycle. For i = 3 it is 1, so the Hit is
        // due at 0.5 + 0.35 = 0.85 s.
        const double due = static_cast<double>(i / 2) * 0.5 + (i % 2 == 0 ? 0.1 : 0.35);
        EXPECT_EQ(rig.probe->calls[i], i % 2 == 0 ? "Step" : "Hit");
        // The call may come up to one frame after it is due, but not before; the small margin
        // covers rounding in the summed time.
        EXPECT_GE(rig.probe->times[i] + 1e-6, due) << i;
        EXPECT_LT(rig.probe->times[i], due + dt + 1e-6) << i;
    }
}

TEST(AnimatorEventTest, AnEventAtTheEndOfALoopFiresOnceAtEachWrap) {
    Rig rig(Clip(1, true, R"({"time": 1.0, "function": "Hit"}, {"time": 0, "function": "Step"})"));
    rig.scene.RunFrames(7, 0.15);  // 1.05 s: across the first wrap
    // At the wrap the old cycle's end event comes before the new cycle's start event. By 2.1 s
    // Step has fired at 0, 1 and 2, and Hit at 1 and 2.
    EXPECT_EQ(rig.probe->calls, (std::vector<std::string>{"Step", "Hit", "Step"}));
    rig.scene.RunFrames(7, 0.15);  // 2.1 s
    EXPECT_EQ(rig.probe->Count("Hit"), 2);
    EXPECT_EQ(rig.probe->Count("Step"), 3);
}

TEST(AnimatorEventTest, AFrameLongerThanTheClipRaisesEveryPassOnce) {
    Rig rig(Clip(0.1f, true, R"({"time": 0, "function": "Step"}, {"time": 0.05, "function": "Hit"})"));
    // The step covers Step at 0, 0.1, 0.2 and 0.3 and Hit at 0.05, 0.15 and 0.25. The next Hit, at
    // 0.35, is not reached, which leaves seven calls.
    rig.scene.RunFrames(1, 0.33);  // three whole cycles and a third
    EXPECT_EQ(rig.probe->calls,
              (std::vector<std::string>{"Step", "Hit", "Step", "Hit", "Step", "Hit", "Step"}));
}

TEST(AnimatorEventTest, AClipThatPlaysOnceRaisesItsEventsOnceEvenInOneLongFrame) {
    Rig rig(Clip(0.2f, false, R"({"time": 0.1, "function": "Hit"}, {"time": 0.2, "function": "Step"})"));
    rig.scene.RunFrames(1, 0.3);
    EXPECT_EQ(rig.probe->calls, (std::vector<std::string>{"Hit", "Step"}));
    // Time runs on for two more seconds, as the normalized time above 1 shows, but the events do
    // not come again.
    rig.Frames(20);
    EXPECT_EQ(rig.probe->calls.size(), 2u);
    EXPECT_GT(rig.Normalized(), 1);
}

TEST(AnimatorEventTest, EventsCallMethodsWithEachKindOfArgument) {
    Rig rig(Clip(1, false, R"(
      {"time": 0.1, "function": "Hit"},
      {"time": 0.2, "function": "TakeInt", "argument": 3},
      {"time": 0.3, "function": "TakeFloat", "argument": 2.5},
      {"time": 0.4, "function": "TakeBool", "argument": true},
      {"time": 0.5, "function": "TakeString", "argument": "left"},
      {"time": 0.6, "function": "TakeFloat", "argument": 2})"));
    rig.Frames(10);
    EXPECT_EQ(rig.probe->calls,
              (std::vector<std::string>{"Hit", "TakeInt:3", "TakeFloat:2.500000", "TakeBool:true",
                                        "TakeString:left", "TakeFloat:2.000000"}));
}

TEST(AnimatorEventTest, EventsReachEveryEnabledComponentOfTheObject) {
    Rig rig(Clip(1, false, R"({"time": 0.1, "function": "Hit"})"));
    AnimProbe* second = rig.object->AddComponent<AnimProbe>();
    AnimProbe* off = rig.object->AddComponent<AnimProbe>();
    off->SetEnabled(false);
    rig.Frames(2);
    EXPECT_EQ(rig.probe->Count("Hit"), 1);
    EXPECT_EQ(second->Count("Hit"), 1);
    EXPECT_EQ(off->Count("Hit"), 0);
}

TEST(AnimatorEventTest, AnEventThatThrowsIsLoggedAndTheGameGoesOn) {
    Rig rig(Clip(1, true, R"({"time": 0.1, "function": "Boom"}, {"time": 0.2, "function": "Hit"})"));
    LogCapture log;
    // 1.3 s covers 0.1 and 1.1 for Boom, and 0.2 and 1.2 for Hit. The exception stops neither the
    // later event nor the next cycle.
    rig.Frames(13);
    EXPECT_EQ(rig.probe->Count("Boom"), 2);
    EXPECT_EQ(rig.probe->Count("Hit"), 2);
    EXPECT_TRUE(log.Has(LogLevel::Error, "the probe blew up"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Boom"));
}

TEST(AnimatorEventTest, AnEventNobodyTakesIsAWarningOnce) {
    Rig rig(Clip(1, true, R"({"time": 0.1, "function": "Vanish"})"));
    LogCapture log;
    // In 2.5 s the event comes due three times, at 0.1, 1.1 and 2.1, yet one warning is logged, so
    // a looping clip does not flood the log.
    rig.Frames(25);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "animation event Vanish of state Clip"));
}

TEST(AnimatorEventTest, AnEventThatPlaysAnotherStateEndsTheOldOnesStep) {
    // The event "Play" reaches the animator itself, which leaves Intro for Main at once.
    Rig rig(R"({"layers": [{"name": "Base", "states": [
        {"name": "Intro", "length": 1, "events": [{"time": 0.1, "function": "Play", "argument": "Main"},
                                                  {"time": 0.15, "function": "Hit"}]},
        {"name": "Main", "length": 1, "loop": true, "events": [{"time": 0, "function": "Step"}]}]}]})");
    // The one frame passes both 0.1 and 0.15. Play leaves Intro at 0.1, so the Hit that was due
    // later in the same step must be dropped.
    rig.scene.RunFrames(1, 0.3);
    EXPECT_EQ(rig.State(), "Main");
    EXPECT_EQ(rig.probe->Count("Hit"), 0);
    rig.Frames(1);
    EXPECT_EQ(rig.probe->Count("Step"), 1);
}

TEST(AnimatorEventTest, AnEventThatTurnsTheAnimatorOffLeavesThePoseWhereItStopped) {
    Rig rig(R"({"layers": [{"name": "Base", "states": [
        {"name": "Open", "length": 1, "events": [{"time": 0.5, "function": "Done"}],
         "curves": [{"property": "scale", "keys": [[0, 0], [0.5, 1], [1, 2]]}]}]}]})");
    // Switches the animator off from inside its own event, while the step that raised it is still
    // being worked through.
    struct Closer : Component {
        void Describe(Fields& f) override {
            f.Method("Done", [this] { GetComponent<Animator>()->SetEnabled(false); });
        }
    };
    rig.object->AddComponent<Closer>();
    rig.scene.RunFrames(1, 0.3);
    // This step runs from 0.3 to 0.6 and passes the event at 0.5. The scale must stay at 1, its
    // value at 0.5; at 0.6 the curve would give 1.2.
    rig.scene.RunFrames(1, 0.3);
    EXPECT_FALSE(rig.animator->Enabled());
    EXPECT_FLOAT_EQ(rig.object->transform.LocalScale().x, 1);
    rig.Frames(5);
    EXPECT_FLOAT_EQ(rig.object->transform.LocalScale().x, 1);
}

TEST(AnimatorEventTest, EventsAtTheStartFireWhenTheStateIsEnteredAndTimeMoves) {
    Rig rig(Clip(1, false, R"({"time": 0, "function": "Hit"})"));
    EXPECT_EQ(rig.probe->Count("Hit"), 0);
    // With game time stopped, frames still run but the clip does not advance, so even an event at
    // 0 has to wait.
    rig.scene.time.timeScale = 0;
    rig.Frames(3);
    EXPECT_EQ(rig.probe->Count("Hit"), 0);
    rig.scene.time.timeScale = 1;
    rig.Frames(1);
    EXPECT_EQ(rig.probe->Count("Hit"), 1);
    // Playing the current state again restarts it from 0, so its start event fires a second time.
    rig.animator->Play("Clip");
    rig.Frames(1);
    EXPECT_EQ(rig.probe->Count("Hit"), 2);
}

}  // namespace
}  // namespace varn::test
