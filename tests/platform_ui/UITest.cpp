/*
 * Checks canvas layout, the routing of touches and the on-screen joystick without drawing
 * anything. The fixture builds a canvas and an event system; tests place rectangles in reference
 * units, then feed pointer events in screen pixels and look at clicks, axes or positions. A
 * pointer id ties down, move and up together, which lets two fingers act at once. The joystick
 * fixture extends the first one with a touch area, a base and a knob, and also feeds in keyboard
 * and gamepad axes.
 */
#include <gtest/gtest.h>

#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GameInput.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

using namespace varn;

namespace {

// A 540x960 game view under a 1080x1920 canvas: half a screen pixel per reference pixel.
class UI : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Engine().View().SetSize(540, 960);
        canvasObj = scene.CreateObject("Canvas");
        canvas = canvasObj->AddComponent<Canvas>();
        canvasObj->AddComponent<UIRect>();
    }

    // Position and size are in reference units, not screen pixels. The pivot keeps its default
    // here, so a test that needs another one sets it on the returned rectangle.
    UIRect* AddRect(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                    Vector2 size) {
        GameObject* o = scene.CreateObject(name, &parent->transform);
        auto* r = o->AddComponent<UIRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return r;
    }
    // The button hangs under whatever canvasObj points to at the time of the call. Its listener
    // keeps the raw pointer, so the counter must live as long as clicks can arrive.
    Button* AddButton(const char* name, Vector2 pos, int* clicks) {
        UIRect* r = AddRect(name, canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200, 100});
        r->GetGameObject()->AddComponent<Image>();
        auto* b = r->GetGameObject()->AddComponent<Button>();
        b->AddListener([clicks] { ++*clicks; });
        return b;
    }

    // The scene must be declared before the event system, because members are built in this order
    // and the next one is made from it.
    Scene scene;
    UIEventSystem& events = scene.AddSystem<UIEventSystem>(scene);
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
};

void ExpectNear(Vector2 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

TEST_F(UI, LayoutOfAnchorsPivotAndScale) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Vector2 screenPivot, screenSize;
    };
    // The last two columns are screen pixels at scale 0.5. The stretched bar gets its width from
    // the anchors, 1080 + 0 units or 540 pixels, and its height from the size, 150 units or 75
    // pixels. The right-edge case puts its pivot at 540 - 10 * 0.5 = 535.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {270, 480}, {100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 40}, {200, 100}, {10, 20}, {100, 50}},
        {"top bar stretched", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {270, 960}, {540, 75}},
        {"right edge, pivot right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {-10, 0},
         {100, 100},
         {535, 480},
         {50, 50}},
    };
    for (const Case& c : cases) {
        UIRect* r = AddRect(c.what, canvasObj, c.anchorMin, c.anchorMax, c.pos, c.size);
        r->pivot = c.pivot;
        ExpectNear(r->Position(), c.screenPivot, c.what);
        // Corners 0 and 2 are the lower-left and the upper-right, so their difference is the width
        // and height in pixels.
        const auto corners = r->ScreenCorners();
        ExpectNear(corners[2] - corners[0], c.screenSize, c.what);
    }
}

TEST_F(UI, NestedRectsFollowParentScaleAndRotation) {
    UIRect* panel = AddRect("Panel", canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    panel->GetTransform()->SetLocalScale({2, 2, 1});
    panel->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    // The 400 units that result from the doubling are 200 screen pixels at the canvas scale of
    // 0.5, which gives the 480 + 200 below.
    UIRect* child = AddRect("Child", panel->GetGameObject(), {1, 0.5f}, {1, 0.5f}, {0, 0}, {10, 10});
    // The child sits on the panel's right edge: 200 units out, doubled, turned to point up.
    ExpectNear(child->Position(), {270, 480 + 200}, "rotated child");
    ExpectNear(child->ScreenToLocal(child->Position()), {0, 0}, "round trip");

    // The target is a screen point, so the setter has to undo the parent's rotation and both
    // scales to find the matching anchored position.
    child->SetPosition({300, 500});
    ExpectNear(child->Position(), {300, 500}, "SetPosition");
}

TEST_F(UI, PressGoesToTopmostTargetAndClickNeedsReleaseOverIt) {
    int lower = 0, upper = 0;
    AddButton("Lower", {0, 0}, &lower);
    // On screen Lower spans x 220 to 320 and Upper 245 to 345, so the touches at x 280 lie in
    // both.
    Button* top = AddButton("Upper", {50, 0}, &upper);  // overlaps the right part of Lower

    events.PointerDown(0, {280, 480});  // in both: the later sibling is on top
    EXPECT_TRUE(top->Pressed());
    events.PointerUp(0, {280, 480});
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);

    events.PointerDown(0, {280, 480});
    events.PointerMove(0, {100, 100});
    events.PointerUp(0, {100, 100});  // released away from the button: no click
    EXPECT_EQ(upper, 1);

    top->interactable = false;
    events.PointerDown(0, {280, 480});
    events.PointerUp(0, {280, 480});
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0) << "a disabled button still takes the touch";
}

TEST_F(UI, HigherCanvasTakesTouchesFirstAndInactiveTargetsTakeNone) {
    int a = 0, b = 0;
    AddButton("A", {0, 0}, &a);
    GameObject* overlayObj = scene.CreateObject("Overlay");
    overlayObj->AddComponent<Canvas>()->sortingOrder = 10;
    overlayObj->AddComponent<UIRect>();
    GameObject* saved = canvasObj;
    // AddButton uses canvasObj as the parent, so it is swapped for one call to put B on the
    // overlay canvas, at the same screen place as A.
    canvasObj = overlayObj;
    Button* over = AddButton("B", {0, 0}, &b);
    canvasObj = saved;

    events.PointerDown(1, {270, 480});
    events.PointerUp(1, {270, 480});
    EXPECT_EQ(b, 1);
    over->GetGameObject()->SetActive(false);
    events.PointerDown(1, {270, 480});
    events.PointerUp(1, {270, 480});
    // A count of 1 after two taps also shows that the first tap did not reach A through B.
    EXPECT_EQ(a, 1);
}

class StickTest : public UI {
protected:
    void SetUp() override {
        UI::SetUp();
        UIRect* area = AddRect("StickArea", canvasObj, {0, 0}, {1, 0.5f}, {0, 0}, {0, 0});
        // The area is invisible but still needs a graphic, since touches are matched against
        // graphics. It covers the lower half of the screen, 540 by 480 pixels.
        area->GetGameObject()->AddComponent<Image>()->color = Color::Clear();
        stick = area->GetGameObject()->AddComponent<Joystick>();
        UIRect* base = AddRect("Base", area->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
        UIRect* knob = AddRect("Knob", base->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        stick->background = base;
        stick->handle = knob;
        stick->deadZone = 0.1f;
        centre = base->Position();  // (270, 240); the base's radius is 75 screen pixels
    }
    Joystick* stick = nullptr;
    Vector2 centre;
};

TEST_F(StickTest, AxesFollowTheDragWithDeadZoneAndRange) {
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    events.PointerDown(0, centre);
    EXPECT_TRUE(stick->Touched());
    struct Case {
        Vector2 offset;
        Vector2 axes;
    };
    // Axes are the offset divided by the 75 pixel radius. Values past the dead zone are not
    // rescaled: 37.5 gives 0.5, where stretching the range from 0.1 to 1 would give 0.444. The
    // offset of 5 gives 0.067, below 0.1, and so counts as zero.
    const Case cases[] = {
        {{37.5f, 0}, {0.5f, 0}},   // half the radius to the right
        {{0, -75}, {0, -1}},       // the rim, downwards
        {{300, 0}, {1, 0}},        // far beyond: clamped to the rim
        {{5, 0}, {0, 0}},          // inside the dead zone
        {{60, 80}, {0.6f, 0.8f}},  // beyond the rim on a diagonal: the direction kept
    };
    for (const Case& c : cases) {
        events.PointerMove(0, centre + c.offset);
        EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-4);
        EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-4);
    }
    // This relies on the diagonal case being the last in the table. The knob moves in reference
    // units, where the radius is 150, so it stops at (90, 120).
    ExpectNear(stick->handle->anchoredPosition, {0.6f * 150, 0.8f * 150}, "knob follows");
    events.PointerUp(0, centre + Vector2{60, 80});
    EXPECT_FALSE(stick->Touched());
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    ExpectNear(stick->handle->anchoredPosition, {0, 0}, "knob back");
}

TEST_F(StickTest, OneFingerHoldsTheStickWhileAnotherPressesAButton) {
    int clicks = 0;
    // 600 units above the centre is 480 + 300 = 780 pixels, well above the stick area, which ends
    // at 480.
    AddButton("Card", {0, 600}, &clicks);  // upper half of the screen
    events.PointerDown(0, centre);
    events.PointerMove(0, centre + Vector2{75, 0});
    events.PointerDown(1, {270, 780});
    events.PointerUp(1, {270, 780});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1) << "the stick finger is undisturbed";
    events.PointerMove(1, centre);  // a finger that is up moves nothing
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
}

TEST_F(StickTest, KeysAndGamepadFeedTheSameAxesWhenNoFingerIsOn) {
    scene.Engine().Input().SetGamepadAxes({0.25f, -0.5f});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.25f);
    scene.Engine().Input().SetKeyboardAxes({-1, 0});
    EXPECT_FLOAT_EQ(stick->Horizontal(), -1) << "a held key wins over the gamepad";
    // The keyboard axes are still (-1, 0) at this point. A horizontal value of 0 shows that the
    // finger replaces them and is not added to them.
    events.PointerDown(0, centre + Vector2{0, 75});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1) << "a finger wins over the keys";

    stick->hideWithGamepad = true;
    events.PointerUp(0, centre);
    scene.Engine().Input().SetGamepadInUse(true);
    EXPECT_FALSE(stick->ShowBase());
    events.PointerDown(0, centre);
    EXPECT_TRUE(stick->ShowBase()) << "a touch brings it back";
}

TEST_F(StickTest, ScreenPointToAnchoredPositionPutsTheBaseUnderTheFinger) {
    const Vector2 touch{100, 150};
    // The area's centre is (270, 240), so the touch is (-170, -90) pixels from it, which makes an
    // anchored position of (-340, -180) units.
    stick->background->anchoredPosition = stick->ScreenPointToAnchoredPosition(touch);
    ExpectNear(stick->background->Position(), touch, "base under finger");
}

}  // namespace
