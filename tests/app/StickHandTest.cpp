/*
 * StickHand turns a wanted direction into input events, and the tests read the result from a real
 * joystick or from the key axes. Steer and Release merely queue events in SimInput, so a frame has
 * to run before their effect shows. The hand keeps state between calls: Release is told neither
 * the stick nor whether touch or keys were used.
 */
#include "app/StickHand.h"

#include <gtest/gtest.h>

#include "app/SimInput.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GameInput.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace varn {
namespace {

class StickHandTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Engine().View().SetSize(540, 960);
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>();
        // The stick's touch area: the lower third of the screen.
        GameObject* area = scene.CreateObject("MoveStick", &canvas->transform);
        auto* areaRect = area->AddComponent<UIRect>();
        areaRect->anchorMin = {0, 0};
        // On a 960 pixel high screen this covers about the lowest 317 pixels.
        areaRect->anchorMax = {1, 0.33f};
        areaRect->sizeDelta = {0, 0};
        // The image gives touches something to hit, and the clear colour merely keeps it unseen.
        area->AddComponent<Image>()->color = Color::Clear();
        stick = area->AddComponent<Joystick>();
        GameObject* base = scene.CreateObject("Base", &area->transform);
        auto* baseRect = base->AddComponent<UIRect>();
        baseRect->sizeDelta = {300, 300};
        stick->background = Ref<UIRect>(baseRect);
    }

    Scene scene;
    UIEventSystem& ui = scene.AddSystem<UIEventSystem>(scene);
    SimInput& input = scene.AddSystem<SimInput>(ui);
    Joystick* stick = nullptr;
    StickHand hand;
};

TEST_F(StickHandTest, AThumbPressesTheStickDragsItAndLetsGo) {
    hand.Steer({1, 0}, stick, ui, input);
    scene.RunFrames(1);
    EXPECT_TRUE(stick->Touched());
    // The thumb pushes to a fixed reach, whatever the length of the direction: {1, 0} and the {0,
    // 3} below both read kReach on their axis.
    EXPECT_NEAR(stick->Horizontal(), StickHand::kReach, 1e-3);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-3);

    hand.Steer({0, 3}, stick, ui, input);  // only the direction counts
    scene.RunFrames(1);
    EXPECT_NEAR(stick->Horizontal(), 0, 1e-3);
    EXPECT_NEAR(stick->Vertical(), StickHand::kReach, 1e-3);

    hand.Release(input);
    scene.RunFrames(1);
    EXPECT_FALSE(stick->Touched());
    EXPECT_EQ(stick->Axes(), Vector2());
    // The source mark lets a record tell these events from other input.
    for (const InputEvent& e : input.Applied()) EXPECT_EQ(e.source, InputEvent::Source::Autopilot);
}

TEST_F(StickHandTest, ASmallTurnIsNotWorthAMove) {
    hand.Steer({1, 0}, stick, ui, input);
    scene.RunFrames(1);
    // Counted after the frame, because Applied grows when queued events are played, not when they
    // are queued.
    const size_t events = input.Applied().size();
    // This is a turn of about 2.9 degrees, too small for a new event, so the thumb stays where it
    // was.
    hand.Steer({1, 0.05f}, stick, ui, input);
    scene.RunFrames(1);
    EXPECT_EQ(input.Applied().size(), events);
}

TEST_F(StickHandTest, WithoutAStickToTouchItUsesTheKeys) {
    stick->GetGameObject()->SetActive(false);
    hand.Steer({0, -1}, stick, ui, input);
    scene.RunFrames(1);
    // Keys carry the direction unscaled, -1 rather than kReach.
    EXPECT_EQ(scene.Engine().Input().MoveAxes(), Vector2(0, -1));
    // Key directions hold until changed, so letting go has to send a zero direction or the walk
    // would go on.
    hand.Release(input);
    scene.RunFrames(1);
    EXPECT_EQ(scene.Engine().Input().MoveAxes(), Vector2());
}

}  // namespace
}  // namespace varn
