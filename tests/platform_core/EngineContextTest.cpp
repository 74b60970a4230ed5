// Each scene reaches the services of its own engine context: two games in one process share no
// random stream, input, view size, camera or trace.
#include <gtest/gtest.h>

#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraList.h"
#include "platform/render/Screen.h"
#include "platform/ui/GameInput.h"

using namespace varn;

namespace {

// Counts events and ignores their content, which is enough to tell whether an event arrived.
struct CountingSink : TraceSink {
    int heard = 0;
    void Write(std::string_view, std::initializer_list<TraceField>) override { ++heard; }
};

TEST(EngineContext, TwoScenesSideBySideKeepTheirOwnServices) {
    EngineContext first;
    EngineContext second;
    // The scenes are declared after the contexts, so they are destroyed first, while the services
    // they use still exist.
    Scene a(first);
    Scene b(second);
    Camera* cameraA = a.CreateObject("Main Camera")->AddComponent<Camera>();
    Camera* cameraB = b.CreateObject("Main Camera")->AddComponent<Camera>();
    EXPECT_EQ(&cameraA->Engine(), &first);
    EXPECT_EQ(first.Cameras().Main(), cameraA);
    EXPECT_EQ(second.Cameras().Main(), cameraB);

    first.Input().Press(InputButton::Pause);
    EXPECT_FALSE(second.Input().WasPressed(InputButton::Pause));
    first.View().SetSize(1080, 1920);
    EXPECT_EQ(second.View().Width(), Screen::kDefaultWidth);

    // Both streams are seeded before either is drawn from. With one shared stream the second draw
    // would be its next number instead of a repeat of the first.
    first.GameRandom().Seed(7);
    second.GameRandom().Seed(7);
    const int drawn = first.GameRandom().Range(0, 1000000);
    EXPECT_EQ(second.GameRandom().Range(0, 1000000), drawn);

    CountingSink sink;
    first.Trace().SetSink(&sink);
    // The sink is set on the first context only, so this event must not reach it. The one from
    // cameraA below does, which makes the count 1.
    cameraB->Engine().Trace().Emit("shot");
    EXPECT_FALSE(second.Trace().On());
    cameraA->Engine().Trace().Emit("shot");
    EXPECT_EQ(sink.heard, 1);
}

TEST(EngineContext, ASceneMadeWithoutOneHasItsOwn) {
    Scene a;
    Scene b;
    EXPECT_NE(&a.Engine(), &b.Engine());
    a.CreateObject("Main Camera")->AddComponent<Camera>();
    // A camera made in a would show up here if scenes without a given context fell back on a
    // common one.
    EXPECT_EQ(b.Engine().Cameras().Main(), nullptr);
}

}  // namespace
