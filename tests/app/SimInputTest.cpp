/*
 * Queued input events are played into a small scene holding one button, and the tests check in
 * which frame they take effect. An event passes from Queue through a scene frame into the UI or
 * the key state, and then shows up in Applied with the frame it really ran in. Nothing queued acts
 * until RunFrames is called. The tests also cover how a button is looked up and when it counts as
 * pressable.
 */
#include "app/SimInput.h"

#include <gtest/gtest.h>

#include "app/ScreenButtons.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GameInput.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace varn {
namespace {

class SimInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Engine().View().SetSize(540, 960);
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>();
        GameObject* o = scene.CreateObject("Play", &canvas->transform);
        auto* rect = o->AddComponent<UIRect>();
        rect->anchoredPosition = {100, -300};
        rect->sizeDelta = {200, 100};
        rect->pivot = {0, 1};  // the centre is not the pivot
        o->AddComponent<Image>();
        button = o->AddComponent<Button>();
        // ScreenButtons::Find looks the button up by this stored call, method and argument
        // together: StartMission with 2 finds it, with 1 does not. The listener added below just
        // counts clicks.
        Button::Call call;
        call.target = Ref<GameObject>(o);
        call.method = "StartMission";
        call.argument = Button::Call::Argument::Int;
        call.intValue = 2;
        button->onClick.push_back(call);
        button->AddListener([this] { ++clicks; });
    }

    // Down and Up share pointer 3, so they belong to one finger. Frame 0 is already past in a new
    // scene, so such an event runs in the next frame.
    InputEvent Pointer(InputEvent::Kind kind, Vector2 at, int64_t frame = 0) {
        InputEvent e;
        e.kind = kind;
        e.position = at;
        e.pointer = 3;
        e.frame = frame;
        return e;
    }

    Scene scene;
    // Members are initialised in declaration order: scene has to come first, then ui, which input
    // is built on.
    UIEventSystem& ui = scene.AddSystem<UIEventSystem>(scene);
    SimInput& input = scene.AddSystem<SimInput>(ui);
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(SimInputTest, AFingerPressedAndLiftedOnAButtonClicksItInThoseFrames) {
    ASSERT_EQ(ScreenButtons::Find(scene, "StartMission", 2), button);
    EXPECT_FALSE(ScreenButtons::Find(scene, "StartMission", 1));
    ASSERT_TRUE(ScreenButtons::Pressable(*button, ui));
    const Vector2 at = ScreenButtons::Centre(*button);
    input.Queue(Pointer(InputEvent::Kind::Down, at, 2));
    input.Queue(Pointer(InputEvent::Kind::Up, at, 3));
    // Frames count from 1, so this runs 1 and 2: the finger goes down but has not lifted, and a
    // click needs the lift in frame 3.
    scene.RunFrames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(input.IsDown(3));
    scene.RunFrames(1);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(input.Applied().size(), 2u);
    EXPECT_EQ(input.Applied()[0].frame, 2);
    EXPECT_EQ(input.Applied()[1].frame, 3);
    EXPECT_FALSE(input.IsDown(3));
}

TEST_F(SimInputTest, AnEventForAPastFrameWaitsForTheNextOne) {
    scene.RunFrames(5);
    input.Queue(Pointer(InputEvent::Kind::Down, {1, 1}, 2));
    scene.RunFrames(1);
    ASSERT_EQ(input.Applied().size(), 1u);
    // Five frames have run, so the event lands in the sixth. The record holds that frame, not the
    // 2 asked for.
    EXPECT_EQ(input.Applied()[0].frame, 6);
}

TEST_F(SimInputTest, KeysMoveTheStickAndPressesLastOneFrame) {
    InputEvent keys;
    keys.kind = InputEvent::Kind::Keys;
    keys.position = {1, -1};
    InputEvent card;
    card.kind = InputEvent::Kind::Press;
    card.button = InputButton::Card3;
    input.Queue(keys);
    input.Queue(card);
    bool pressedInFrame = false;
    GameObject* probe = scene.CreateObject("Probe");
    struct Probe : Component {
        // A local struct cannot use the test's local variables, so it gets a pointer. It must be
        // set before the first frame, because OnUpdate dereferences it.
        bool* seen = nullptr;
        void OnUpdate() override { *seen = *seen || Engine().Input().WasPressed(InputButton::Card3); }
    };
    probe->AddComponent<Probe>()->seen = &pressedInFrame;
    scene.RunFrames(1);
    EXPECT_TRUE(pressedInFrame);
    // The stick direction from the keys outlasts the frame, unlike the press below.
    EXPECT_EQ(scene.Engine().Input().MoveAxes(), Vector2(1, -1));
    EXPECT_FALSE(scene.Engine().Input().WasPressed(InputButton::Card3));  // spent at the frame's end
}

TEST_F(SimInputTest, PositionsAreKeptOnTheRecordsGrid) {
    input.Queue(Pointer(InputEvent::Kind::Down, {10.123f, 20.456f}));
    scene.RunFrames(1);
    // Coordinates round to the nearest hundredth: 20.456 becomes 20.46, where cutting off would
    // give 20.45.
    EXPECT_EQ(input.Applied()[0].position, Vector2(10.12f, 20.46f));
}

TEST_F(SimInputTest, ACoveredButtonIsNotPressable) {
    GameObject* cover = scene.CreateObject("Cover", &button->GetTransform()->Parent()->gameObject->transform);
    auto* rect = cover->AddComponent<UIRect>();
    // Anchors from corner to corner with no extra size stretch the cover over the whole canvas,
    // and so over the button.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    cover->AddComponent<Image>();
    EXPECT_FALSE(ScreenButtons::Pressable(*button, ui));
    cover->SetActive(false);
    EXPECT_TRUE(ScreenButtons::Pressable(*button, ui));
    // The cover is already hidden, so a false result now can come from this flag alone.
    button->interactable = false;
    EXPECT_FALSE(ScreenButtons::Pressable(*button, ui));
}

}  // namespace
}  // namespace varn
