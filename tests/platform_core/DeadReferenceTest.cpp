// Reading a destroyed object through a Ref ends the one call that read it, with a log line that
// names the reader and the type it read; the rest of the frame and the next frames go on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/DeadReference.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace varn;

namespace {

// Reads its target's name every frame, counting the reads that got through.
class Watcher : public Component {
public:
    Ref<GameObject> target;
    int reads = 0;
    int updates = 0;
    void OnUpdate() override {
        ++updates;
        const std::string name = target->name;
        ++reads;
    }
};

class Counter : public Component {
public:
    int updates = 0;
    void OnUpdate() override { ++updates; }
};

// A routine that waits a frame, then reads a reference that was never set.
class Waiter : public Component {
public:
    Ref<Counter> counter;
    bool after = false;
    Routine ReadsLater() {
        co_await NextFrame();
        counter->updates = 0;
        after = true;
    }
};

class DeadReferences : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override { Log::SetListener({}); }

    Scene scene;
    std::vector<std::string> errors;
};

TEST_F(DeadReferences, ReadingThroughOneRaisesANamedErrorAndNullStaysNull) {
    GameObject* target = scene.CreateObject("target");
    Ref<GameObject> ref(target);
    Ref<Counter> never;
    scene.DestroyImmediate(target);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_THROW((void)ref->name, DeadReference);
    EXPECT_THROW((void)*never, DeadReference);
}

TEST_F(DeadReferences, ABadReadEndsOneCallAndTheGameGoesOn) {
    GameObject* target = scene.CreateObject("target");
    Watcher* watcher = scene.CreateObject("watcher")->AddComponent<Watcher>();
    watcher->target = Ref<GameObject>(target);
    Counter* after = scene.CreateObject("after")->AddComponent<Counter>();
    scene.RunFrames(2);
    EXPECT_EQ(watcher->reads, 2);
    EXPECT_TRUE(errors.empty());

    scene.Destroy(target);
    scene.RunFrames(3);
    EXPECT_EQ(watcher->updates, 5);
    EXPECT_EQ(watcher->reads, 3);  // the frame of the destroy still read it
    EXPECT_EQ(after->updates, 5);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("OnUpdate of "), std::string::npos);
    EXPECT_NE(errors[0].find("Watcher on watcher failed: read of a destroyed GameObject through a reference"),
              std::string::npos);
}

TEST_F(DeadReferences, AnEmptyReadInARoutineEndsThatRoutine) {
    Waiter* waiter = scene.CreateObject("waiter")->AddComponent<Waiter>();
    Counter* counter = scene.CreateObject("counter")->AddComponent<Counter>();
    waiter->StartRoutine(waiter->ReadsLater());
    scene.RunFrames(3);
    EXPECT_FALSE(waiter->after);
    EXPECT_EQ(counter->updates, 3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ReadsLater"), std::string::npos);
    EXPECT_NE(errors[0].find("Counter"), std::string::npos);
    EXPECT_NE(errors[0].find("failed: read of an empty reference to "), std::string::npos);
}

}  // namespace
