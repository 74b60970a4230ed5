/*
 * Checks when an animator built from a JSON controller leaves one state for another, and how far
 * into the new state it lands. Nearly every test builds a Rig from such a text, writes parameters
 * or calls Play, steps the scene with Frames at 0.1 s a frame, then reads the state name, its
 * normalised time and the event calls recorded by the probe. A parameter write shows its effect at
 * the next step, while Play and enabling change the state at once, so the place of each Frames
 * call matters. Several tests share one fire controller, but each builds its own rig from it.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"

namespace varn::test {
namespace {

// Idle goes to Next when the one condition holds.
std::string OneCondition(const std::string& type, const std::string& condition) {
    // The quotes around the type belong to the literals on either side, so type is passed bare, as
    // in float. The condition is pasted in unquoted and must be a whole JSON object naming
    // parameter p.
    return R"({"parameters": [{"name": "p", "type": ")" + type + R"("}],
      "layers": [{"name": "Base", "states": [{"name": "Idle", "loop": true}, {"name": "Next", "loop": true}],
        "transitions": [{"from": "Idle", "to": "Next", "conditions": [)" +
           condition + R"(]}]}]})";
}

// One row of the table below: a parameter type, a condition on it, a write to make, and whether
// that write should lead to Next.
struct ConditionCase {
    const char* type;
    const char* condition;
    // Runs after the rig is built and before the single step. An empty lambda leaves the parameter
    // at its default, which tests the default itself.
    std::function<void(Animator&)> set;
    bool moves;
};

// Each comparison is tried on both sides of its limit. Greater and less are strict: 0.5 against
// 0.5 must not move. Rows with no write rely on an int starting at 0 and a bool at false, so
// notEquals 0 stays put while mode false moves.
TEST(AnimatorTransitionTest, ConditionsOnEachKindOfParameter) {
    const ConditionCase cases[] = {
        {"float", R"({"parameter": "p", "mode": "greater", "value": 0.5})",
         [](Animator& a) { a.SetFloat("p", 0.6f); }, true},
        {"float", R"({"parameter": "p", "mode": "greater", "value": 0.5})",
         [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
        {"float", R"({"parameter": "p", "mode": "less", "value": 0.5})",
         [](Animator& a) { a.SetFloat("p", 0.4f); }, true},
        {"float", R"({"parameter": "p", "mode": "less", "value": 0.5})",
         [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
        {"int", R"({"parameter": "p", "mode": "equals", "value": 2})",
         [](Animator& a) { a.SetInteger("p", 2); }, true},
        {"int", R"({"parameter": "p", "mode": "equals", "value": 2})",
         [](Animator& a) { a.SetInteger("p", 3); }, false},
        {"int", R"({"parameter": "p", "mode": "notEquals", "value": 2})",
         [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"int", R"({"parameter": "p", "mode": "notEquals", "value": 0})", [](Animator&) {}, false},
        {"int", R"({"parameter": "p", "mode": "greater", "value": 1})",
         [](Animator& a) { a.SetInteger("p", 2); }, true},
        {"int", R"({"parameter": "p", "mode": "greater", "value": 1})",
         [](Animator& a) { a.SetInteger("p", 1); }, false},
        {"int", R"({"parameter": "p", "mode": "less", "value": 1})",
         [](Animator& a) { a.SetInteger("p", 0); }, true},
        {"int", R"({"parameter": "p", "mode": "less", "value": 1})",
         [](Animator& a) { a.SetInteger("p", 1); }, false},
        {"bool", R"({"parameter": "p", "mode": "true"})", [](Animator& a) { a.SetBool("p", true); }, true},
        {"bool", R"({"parameter": "p", "mode": "true"})", [](Animator&) {}, false},
        {"bool", R"({"parameter": "p", "mode": "false"})", [](Animator&) {}, true},
        {"bool", R"({"parameter": "p", "mode": "false"})", [](Animator& a) { a.SetBool("p", true); }, false},
        {"trigger", R"({"parameter": "p"})", [](Animator& a) { a.SetTrigger("p"); }, true},
        {"trigger", R"({"parameter": "p", "mode": "trigger"})", [](Animator& a) { a.SetTrigger("p"); }, true},
        {"trigger", R"({"parameter": "p"})",
         [](Animator& a) {
             // Set and reset before any step runs, so the step finds the trigger clear and Idle
             // stays.
             a.SetTrigger("p");
             a.ResetTrigger("p");
         },
         false},
    };
    for (const ConditionCase& c : cases) {
        // Names the row in a failure message, since all rows share the same EXPECT lines.
        SCOPED_TRACE(std::string(c.type) + " " + c.condition);
        Rig rig(OneCondition(c.type, c.condition));
        // The bool row with mode false already holds here, yet the state must still be Idle:
        // conditions are looked at in a step, not while the controller is being set up.
        ASSERT_EQ(rig.State(), "Idle");
        c.set(*rig.animator);
        rig.Frames(1);
        EXPECT_EQ(rig.State(), c.moves ? "Next" : "Idle");
    }
}

// Only move holds at first, because speed starts at 0 and is not above 0.1. Two frames in Idle
// show that one condition out of two is not enough; writing speed then completes the pair.
TEST(AnimatorTransitionTest, AllConditionsOfATransitionMustHold) {
    Rig rig(R"({"parameters": [{"name": "move", "type": "bool"}, {"name": "speed", "type": "float"}],
      "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Run"}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [
          {"parameter": "move", "mode": "true"}, {"parameter": "speed", "mode": "greater", "value": 0.1}]}]}]})");
    rig.animator->SetBool("move", true);
    rig.Frames(2);
    EXPECT_EQ(rig.State(), "Idle");
    rig.animator->SetFloat("speed", 1);
    rig.Frames(1);
    EXPECT_EQ(rig.State(), "Run");
}

// Fire goes back to Idle with no condition, on exit time alone. Exit time is a fraction of the
// state's length, so 1 means 0.5 s here, while event times are in seconds, so Hit comes at 0.1 s.
// No transition names the trigger other, which a test below depends on.
const char* kFireController =
    R"({"parameters": [{"name": "fire", "type": "trigger"}, {"name": "other", "type": "trigger"}],
  "layers": [{"name": "Base", "defaultState": "Idle",
    "states": [{"name": "Idle", "length": 1, "loop": true},
               {"name": "Fire", "length": 0.5, "events": [{"time": 0.1, "function": "Hit"}]}],
    "transitions": [{"from": "Idle", "to": "Fire", "conditions": [{"parameter": "fire"}]},
                    {"from": "Fire", "to": "Idle", "exitTime": 1}]}]})";

TEST(AnimatorTransitionTest, ATriggerIsUsedUpByTheTransitionThatTakesIt) {
    Rig rig(kFireController);
    rig.animator->SetTrigger("fire");
    // GetBool also reads triggers, which lets the test see the trigger pending before the step and
    // used up after it.
    EXPECT_TRUE(rig.animator->GetBool("fire"));
    rig.Frames(1);
    EXPECT_EQ(rig.State(), "Fire");
    EXPECT_FALSE(rig.animator->GetBool("fire"));
    // Long enough for Idle to run on for well over a second after Fire ends. A trigger left set
    // would send it into Fire again and raise the Hit count above 1.
    rig.Frames(20);  // Fire ends at 0.5 s and Idle loops on
    EXPECT_EQ(rig.State(), "Idle");
    EXPECT_EQ(rig.probe->Count("Hit"), 1);  // one trigger, one shot
}

// Steps alone do not clear a trigger. It stays set until a transition takes it or ResetTrigger is
// called.
TEST(AnimatorTransitionTest, ATriggerNoTransitionUsesStaysSet) {
    Rig rig(kFireController);
    rig.animator->SetTrigger("other");
    rig.Frames(5);
    EXPECT_TRUE(rig.animator->GetBool("other"));
    rig.animator->ResetTrigger("other");
    EXPECT_FALSE(rig.animator->GetBool("other"));
}

TEST(AnimatorTransitionTest, ATriggerSetDuringAStateThatIgnoresItWaitsForOneThatTakesIt) {
    Rig rig(kFireController);
    rig.animator->SetTrigger("fire");
    rig.Frames(1);
    ASSERT_EQ(rig.State(), "Fire");
    rig.animator->SetTrigger("fire");  // Fire has no transition on it: it waits for Idle
    // The frame that entered Fire already moved it to 0.1 s, so five more reach 0.6 s. Fire ends
    // at 0.5 s and both transitions, out to Idle and into Fire, happen in that last stretch.
    rig.Frames(5);                     // 0.5 s: back to Idle at the end, then straight into Fire again
    EXPECT_EQ(rig.State(), "Fire");
    EXPECT_FALSE(rig.animator->GetBool("fire"));
    // Another second lets the second Fire run out. The trigger was used up on entry, so Idle now
    // stays, with one Hit from each of the two shots.
    rig.Frames(10);
    EXPECT_EQ(rig.State(), "Idle");
    EXPECT_EQ(rig.probe->Count("Hit"), 2);
}

TEST(AnimatorTransitionTest, ExitTimeEndsAStateThatPlaysOnceAndCarriesTheRestOfTheStep) {
    Rig rig(kFireController);
    rig.animator->Play("Fire");
    rig.Frames(4);  // 0.4 s of 0.5
    EXPECT_EQ(rig.State(), "Fire");
    EXPECT_NEAR(rig.Normalized(), 0.8f, 1e-4f);
    // One large step crosses the exit point: 0.4 + 0.3 = 0.7 s, of which 0.5 s belongs to Fire.
    // The remaining 0.2 s must go to Idle, whose length is 1, giving 0.2. Dropping the rest would
    // leave Idle at 0.
    rig.scene.RunFrames(1, 0.3);  // to 0.7 s: 0.2 s into Idle
    EXPECT_EQ(rig.State(), "Idle");
    EXPECT_NEAR(rig.Normalized(), 0.2f, 1e-4f);
}

TEST(AnimatorTransitionTest, ALoopingStateMeetsItsExitTimeOnceEveryCycle) {
    Rig rig(R"({"parameters": [{"name": "stop", "type": "bool"}],
      "layers": [{"name": "Base", "states": [{"name": "Walk", "length": 1, "loop": true}, {"name": "Stand"}],
        "transitions": [{"from": "Walk", "to": "Stand", "exitTime": 0.5,
                         "conditions": [{"parameter": "stop", "mode": "true"}]}]}]})");
    rig.Frames(6);  // 0.6: past this cycle's exit point
    rig.animator->SetBool("stop", true);
    rig.Frames(8);  // 1.4: not yet
    EXPECT_EQ(rig.State(), "Walk");
    rig.Frames(2);  // 1.6: left at 1.5
    EXPECT_EQ(rig.State(), "Stand");
    EXPECT_NEAR(rig.Normalized(), 0.1f, 1e-4f);
}

// The bool dead stays true, so the AnyState condition still holds once Die is playing. If Die
// could be its own target it would restart on each step, and its event at time 0 would be called
// again each time; a count of 1 over ten frames rules that out.
TEST(AnimatorTransitionTest, AnyStateTransitionsComeFirstAndSkipTheirOwnTarget) {
    Rig rig(R"({"parameters": [{"name": "die", "type": "trigger"}, {"name": "dead", "type": "bool"}],
      "layers": [{"name": "Base", "states": [{"name": "Idle", "loop": true}, {"name": "Run", "loop": true},
                                             {"name": "Die", "length": 1, "events": [{"time": 0, "function": "Hit"}]}],
        "transitions": [{"from": "AnyState", "to": "Die", "conditions": [{"parameter": "dead", "mode": "true"}]},
                        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "dead", "mode": "true"}]}]}]})");
    rig.animator->SetBool("dead", true);
    rig.Frames(10);
    EXPECT_EQ(rig.State(), "Die");
    EXPECT_EQ(rig.probe->Count("Hit"), 1);  // not restarted every frame while "dead" holds
}

// A state that has sat still for a while answers a parameter the frame after it changes, and
// one set and cleared again between frames changes nothing.
TEST(AnimatorTransitionTest, AStateThatSatStillAnswersTheNextChange) {
    Rig rig(R"({"parameters": [{"name": "run", "type": "bool"}, {"name": "hit", "type": "trigger"}],
      "layers": [{"name": "Base", "states": [{"name": "Idle", "loop": true}, {"name": "Run", "loop": true},
                                             {"name": "Hurt", "length": 0.1}],
        "transitions": [{"from": "AnyState", "to": "Hurt", "conditions": [{"parameter": "hit"}]},
                        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "run", "mode": "true"}]}]}]})");
    // Two seconds with nothing to do, so that the following writes meet an animator that has long
    // been idle.
    rig.Frames(20);
    rig.animator->SetBool("run", true);
    // The two writes cancel out before a step runs, and only the value found at the step counts.
    rig.animator->SetBool("run", false);
    rig.Frames(1);
    EXPECT_EQ(rig.State(), "Idle");
    rig.animator->SetBool("run", true);
    rig.Frames(1);
    EXPECT_EQ(rig.State(), "Run");
    rig.Frames(20);
    // Normalised time is not wrapped for a loop: 2.1 means two full cycles and a tenth. The frame
    // that took the transition counts too, hence 21 frames and not 20.
    EXPECT_NEAR(rig.animator->GetCurrentStateInfo().normalizedTime, 2.1f, 1e-4f);  // 21 frames of 0.1 s
    rig.animator->SetTrigger("hit");
    rig.Frames(1);
    EXPECT_EQ(rig.State(), "Hurt");
    rig.Frames(20);  // plays once and stays, its time still counting
    // Again 21 frames, 2.1 s in all, divided by a length of 0.1 s. The time runs on although the
    // state does not loop.
    EXPECT_NEAR(rig.animator->GetCurrentStateInfo().normalizedTime, 21.0f, 1e-3f);
}

TEST(AnimatorTransitionTest, SpeedParameterAndAnimatorSpeedScaleTheClip) {
    Rig rig(R"({"parameters": [{"name": "firingRate", "type": "float", "default": 1}],
      "layers": [{"name": "Base", "states": [{"name": "Fire", "length": 1, "loop": true, "speed": 0.5,
                                              "speedParameter": "firingRate",
                                              "events": [{"time": 0.5, "function": "Hit"}]}]}]})");
    // The state's own speed multiplies the parameter: 0.5 * 4 = 2. Ten frames make 1 s, so the
    // clip covers 2 s and passes Hit at 0.5 and 1.5.
    rig.animator->SetFloat("firingRate", 4);  // 2 cycles a second
    rig.Frames(10);
    EXPECT_EQ(rig.probe->Count("Hit"), 2);
    // The animator's speed is one more factor: 2 * 0.5 = 1. The clip goes from 2 to 3 s and meets
    // only the Hit at 2.5.
    rig.animator->speed = 0.5f;  // 1 cycle a second
    rig.Frames(10);
    EXPECT_EQ(rig.probe->Count("Hit"), 3);
    // The reported speed is state speed times parameter, 0.5 * 4, and leaves out the animator's
    // own factor of 0.5.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentStateInfo().speed, 2);
}

TEST(AnimatorTransitionTest, PlayByNameAndNormalisedTime) {
    Rig rig(R"({"layers": [
      {"name": "Base", "states": [{"name": "Idle", "loop": true},
         {"name": "Run", "length": 2, "loop": true,
          "events": [{"time": 0.5, "function": "Step"}, {"time": 1.5, "function": "Hit"}]}]},
      {"name": "Face", "states": [{"name": "Calm"}, {"name": "Shout", "length": 1}]}]})");
    // The start is a fraction of the length: 0.5 of 2 s is 1.0 s. The Step event at 0.5 s is
    // skipped by the jump and must not be called, so the probe sees only Hit, at 1.5 s.
    rig.animator->Play("Run", -1, 0.5f);  // from 1.0 s
    EXPECT_EQ(rig.State(), "Run");
    EXPECT_FLOAT_EQ(rig.Normalized(), 0.5f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentStateInfo().length, 2);
    rig.Frames(6);  // 1.0 to 1.6 s
    EXPECT_EQ(rig.probe->calls, std::vector<std::string>{"Hit"});
    rig.animator->Play("Shout");  // found on the second layer
    EXPECT_TRUE(rig.animator->IsInState("Shout", 1));
    EXPECT_TRUE(rig.animator->IsInState("Run", 0));
    LogCapture log;
    // An unknown name logs a warning and leaves the playing state alone.
    rig.animator->Play("Fly");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "no state \"Fly\""));
    EXPECT_EQ(rig.State(), "Run");
}

// With no time passing, even a transition whose condition holds is not taken, and its trigger is
// kept. The first frame after time resumes takes it.
TEST(AnimatorTransitionTest, TimeScaleZeroStandsStill) {
    Rig rig(kFireController);
    rig.animator->Play("Idle", 0, 0.25f);
    rig.scene.time.timeScale = 0;
    rig.animator->SetTrigger("fire");
    rig.Frames(30);
    EXPECT_EQ(rig.State(), "Idle");
    EXPECT_FLOAT_EQ(rig.Normalized(), 0.25f);
    EXPECT_TRUE(rig.animator->GetBool("fire"));
    rig.scene.time.timeScale = 1;
    rig.Frames(1);
    EXPECT_EQ(rig.State(), "Fire");
}

TEST(AnimatorTransitionTest, ADisabledAnimatorStandsStillAndRestartsWhenEnabled) {
    Rig rig(kFireController);
    rig.animator->SetTrigger("fire");
    rig.Frames(2);
    ASSERT_EQ(rig.State(), "Fire");
    rig.animator->SetEnabled(false);
    const float before = rig.Normalized();
    // One second would carry Fire past its end and back to Idle if it still ran, so an unchanged
    // state and time prove that it stands still.
    rig.Frames(10);
    EXPECT_EQ(rig.State(), "Fire");
    EXPECT_FLOAT_EQ(rig.Normalized(), before);
    rig.animator->SetEnabled(true);  // back to the default state, from its start
    EXPECT_EQ(rig.State(), "Idle");
    EXPECT_FLOAT_EQ(rig.Normalized(), 0);
}

TEST(AnimatorTransitionTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    Rig rig(kFireController);
    // Opened after the rig is built, so only the writes below are counted. The repeated name fier
    // warns once and the wrong type warns once, which makes 2.
    LogCapture log;
    rig.animator->SetTrigger("fier");
    rig.animator->SetTrigger("fier");
    rig.animator->SetFloat("fire", 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "no parameter \"fier\""));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "\"fire\" is a trigger, not a float"));
    // The mistyped write must not set the trigger by another route.
    EXPECT_FALSE(rig.animator->GetBool("fire"));
}

TEST(AnimatorTransitionTest, AnimatorsAdvanceInCreationOrder) {
    Scene scene;
    std::vector<std::string> log;
    const auto controller = Controller(R"({"layers": [{"name": "Base", "states": [
        {"name": "Pulse", "length": 1, "loop": true, "events": [{"time": 0.05, "function": "Hit"}]}]}]})");
    // The names are out of alphabetical order on purpose, so that sorting by name would give a
    // different log from creation order.
    for (const char* name : {"B", "A", "C"}) {
        GameObject* o = scene.CreateObject(name);
        // All three probes write to one log, with their object's name in front, so the order
        // across objects can be read from it.
        o->AddComponent<AnimProbe>()->shared = &log;
        o->AddComponent<Animator>()->SetController(controller);
    }
    scene.RunFrames(1, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"B.Hit", "A.Hit", "C.Hit"}));
}

}  // namespace
}  // namespace varn::test
