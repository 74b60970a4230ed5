/*
 * Tests the UI manager's part in play: turning the stick into a movement direction, switching
 * between home screen and mission map, fading out at a stage's end and keeping the HUD current.
 * These tests feed keyboard axes or call the manager directly in a ScreensWorld, then run frames
 * so that the screen catches up. A second fixture builds a bare scene with a floating stick and
 * sends it pointer events by finger number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ScreensWorld.h"
#include "platform/core/EngineContext.h"
#include "platform/render/Screen.h"
#include "platform/ui/GameInput.h"
#include "platform/ui/UIEventSystem.h"
#include "ui/FloatingJoystickNoHide.h"

using namespace varn;
using varn::test::ScreensWorld;

namespace {

// Reads the glow's turn about the screen's axis. The angle may come back as 315 where a case says
// -45, so callers fold it before comparing.
float GlowDegrees(const UIRect& glow) {
    return glow.GetTransform()->LocalRotation().EulerAngles().z;
}

// The angle folded into -180..180, so -45 and 315 read the same.
float Folded(float degrees) {
    // The remainder is taken from the nearest whole turn, which gives negative results: 315 - 360
    // = -45. A plain modulo would leave 315 as it is.
    return std::remainder(degrees, 360.0f);
}

TEST(MoveDir, FollowsTheStickInWorldAxesAndTheGlowTurnsWithIt) {
    struct Case {
        Vector2 stick;
        Vector3 dir;
        float glowDegrees;
    };
    // The stick's x becomes world x and its y becomes world z, with height left at 0. The glow
    // turns to the stick's angle less 45 degrees: pushing up is 90 degrees and gives 45, and the
    // diagonal gives 0. The half push keeps its length, so the direction is not normalised.
    const Case cases[] = {
        {{1, 0}, {1, 0, 0}, -45},           {{0, 1}, {0, 0, 1}, 45},
        {{-1, 0}, {-1, 0, 0}, 135},         {{0, -1}, {0, 0, -1}, -135},
        {{0.5f, 0.5f}, {0.5f, 0, 0.5f}, 0},
    };
    ScreensWorld w;
    w.Frames(1);
    for (const Case& c : cases) {
        w.scene.Engine().Input().SetKeyboardAxes(c.stick);
        w.Frames(1);
        const Vector3 d = w.ui->MoveDir();
        EXPECT_EQ(d, c.dir) << c.stick.x << "," << c.stick.y;
        EXPECT_TRUE(w.glow->GetGameObject()->ActiveSelf());
        EXPECT_NEAR(Folded(GlowDegrees(*w.glow)), c.glowDegrees, 0.01f) << c.stick.x << "," << c.stick.y;
    }
}

// Nobody reads the stick here (no player in control): the glow still goes out with the finger.
TEST(MoveDir, AnUntouchedStickGivesZeroAndHidesTheGlow) {
    ScreensWorld w;
    w.Frames(1);
    w.scene.Engine().Input().SetKeyboardAxes({1, 0});
    w.Frames(1);
    // Confirms that the glow was showing, so that its being hidden below is a real change.
    EXPECT_TRUE(w.glow->GetGameObject()->ActiveSelf());
    w.scene.Engine().Input().SetKeyboardAxes({});
    w.Frames(1);
    EXPECT_EQ(w.ui->MoveDir(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(w.glow->GetGameObject()->ActiveSelf());
}

TEST(MoveDir, ControlsOffGiveZeroAndHideTheGlow) {
    ScreensWorld w;
    w.Frames(1);
    w.scene.Engine().Input().SetKeyboardAxes({0, 1});
    w.Frames(1);
    EXPECT_TRUE(w.glow->GetGameObject()->ActiveSelf());
    w.ui->ControlsActive = false;
    // The stick is still pushed, so the zero direction comes from the controls being off and not
    // from a stick at rest.
    w.scene.Engine().Input().SetKeyboardAxes({1, 0});
    w.Frames(1);
    EXPECT_EQ(w.ui->MoveDir(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(w.glow->GetGameObject()->ActiveSelf());
}

TEST(ScreenManager, HomeScreenAndMissionMapSwitch) {
    ScreensWorld w;
    w.Frames(1);
    EXPECT_TRUE(w.homeScreen->ActiveSelf());
    EXPECT_FALSE(w.missionMap->ActiveSelf());
    EXPECT_FALSE(w.greenBack->ActiveSelf());
    w.ui->SetHomeScreen(false);
    EXPECT_FALSE(w.homeScreen->ActiveSelf());
    EXPECT_TRUE(w.missionMap->ActiveSelf());
    // Coming from the home screen, the map is shown together with the green backing; opened
    // through the menu further down, it is shown without it.
    EXPECT_TRUE(w.greenBack->ActiveSelf());
    w.ui->SetHomeScreen(true);
    EXPECT_FALSE(w.missionMap->ActiveSelf());
    EXPECT_FALSE(w.greenBack->ActiveSelf());
    w.ui->SetScrollPanel(false);
    w.ui->OnMenuPressed();  // the map alone
    EXPECT_TRUE(w.missionMap->ActiveSelf());
    EXPECT_FALSE(w.greenBack->ActiveSelf());
}

TEST(ScreenManager, AMissionPastTheLastKeepsTheMapAndTheMission) {
    ScreensWorld w;
    w.Frames(1);
    // A value that is neither the default nor the requested mission, so the check below shows that
    // the refused start left it untouched.
    w.levels->LevelIndex = 1;
    w.ui->SetScrollPanel(false);
    // Missions run from 0 to 2, so 3 is the first index past the end.
    w.ui->StartMission(3);
    EXPECT_TRUE(w.missionMap->ActiveSelf());
    EXPECT_EQ(w.levels->LevelIndex, 1);
    EXPECT_FALSE(w.game->GameLive());
}

TEST(ScreenManager, TheLevelEndFadeEndsOnItsTwentyFourthFrame) {
    ScreensWorld w;
    w.Frames(1);
    w.StartMission(0);
    w.SitThroughBriefing();
    // An unusual colour with zero alpha, so the test can tell that the fade changes the alpha and
    // leaves the colour alone.
    w.backdrop->color = {0.1f, 0.2f, 0.3f, 0};
    const int before = w.levels->LevelSubIndex;
    w.levels->LevelSubIndex = 1;  // as a won stage leaves it
    w.ui->OnLevelEnd();
    std::vector<float> alphas;
    int frames = 0;
    // The next stage's build starts its briefing, which makes the backdrop opaque again.
    while (frames < 40 && !w.briefingRoot->ActiveSelf()) {
        w.Frames(1);
        ++frames;
        alphas.push_back(w.backdrop->color.a);
    }
    EXPECT_EQ(before, 0);
    EXPECT_EQ(frames, 24 + 1 + 1);  // the fade's 24 frames, the stage-start frame, the briefing's wait
    EXPECT_FLOAT_EQ(alphas[0], 0);  // frame 1 waits; frame 2 sets 0
    // The 23rd recorded frame holds 22 steps of 1.6/60, about 0.587. One more step would give
    // 0.613, above the limit of 0.6.
    EXPECT_NEAR(alphas[22], 22 * 1.6f / 60, 1e-4);  // the last step not above 0.6
    EXPECT_TRUE(w.backdrop->raycastTarget);         // the briefing clears it when its map closes
    EXPECT_FLOAT_EQ(w.backdrop->color.r, 0.1f);
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

TEST(ScreenManager, TheHudShowsCoinsAndHidesTheArrowAndLowHealthAtStart) {
    ScreensWorld w;
    GameObject* label = w.scene.CreateObject("Coins");
    // Both references are set before the first frame, in which the manager fills in the coin text
    // and hides the warning.
    w.ui->CoinText = Ref<Text>(label->AddComponent<Text>());
    GameObject* low = w.scene.CreateObject("LowHealth");
    w.ui->lowHealth = Ref<GameObject>(low);
    w.Coins(120);
    w.Frames(1);
    EXPECT_EQ(w.ui->CoinText->text, "120");
    EXPECT_FALSE(low->ActiveSelf());
    EXPECT_FALSE(w.exitArrow->ActiveSelf());
    w.game->AddCoins(5);
    // No frame runs between adding coins and this check: the label has to be updated as part of
    // the change itself.
    EXPECT_EQ(w.ui->CoinText->text, "125");
    w.ui->SetLowHealth(true);
    EXPECT_TRUE(low->ActiveSelf());
}

// Sets up a floating stick without the rest of the game: a touch area across the lower part of a
// 1080 by 1920 view, with the stick's base and knob inside it. The base rests off centre, so
// returning to rest can be told apart from being reset to zero.
class FloatingStick : public ::testing::Test {
protected:
    FloatingStick() {
        scene.Engine().View().SetSize(1080, 1920);
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>();
        GameObject* area = scene.CreateObject("StickArea", &canvas->transform);
        auto* areaRect = area->AddComponent<UIRect>();
        areaRect->anchorMin = {0, 0};
        // Anchored to the lower 45 percent of the canvas with no extra size, so the area follows
        // the view. That is 864 of 1920 pixels, which takes in the heights of 200 to 500 used by
        // the tests.
        areaRect->anchorMax = {1, 0.45f};
        areaRect->sizeDelta = {0, 0};
        // The image is fully transparent: the area takes presses without being seen.
        area->AddComponent<Image>()->color = {0, 0, 0, 0};
        GameObject* base = scene.CreateObject("Base", &area->transform);
        baseRect = base->AddComponent<UIRect>();
        baseRect->sizeDelta = {320, 320};
        baseRect->anchoredPosition = {-200, -150};
        GameObject* knob = scene.CreateObject("Knob", &base->transform);
        knob->AddComponent<UIRect>()->sizeDelta = {140, 140};
        stick = area->AddComponent<FloatingJoystickNoHide>();
        stick->background = Ref<UIRect>(baseRect);
        stick->handle = Ref<UIRect>(knob->GetComponent<UIRect>());
        events = &scene.AddSystem<UIEventSystem>(scene);
        // The stick notes its resting place as it starts, so a frame must pass before any press
        // moves the base.
        scene.RunFrames(1);
    }

    Scene scene;
    UIRect* baseRect = nullptr;
    FloatingJoystickNoHide* stick = nullptr;
    UIEventSystem* events = nullptr;
};

TEST_F(FloatingStick, ThePressMovesTheBaseUnderTheFingerAndTheReleasePutsItBackExactly) {
    const Vector2 rest = baseRect->anchoredPosition;
    EXPECT_EQ(stick->StartPos(), rest);
    events->PointerDown(0, {800, 300});
    EXPECT_NEAR(baseRect->Position().x, 800, 0.01f);
    EXPECT_NEAR(baseRect->Position().y, 300, 0.01f);
    // Because the base jumps to the finger, a press anywhere begins from a centred stick and does
    // not push the player at once.
    EXPECT_EQ(stick->Axes(), (Vector2{0, 0}));  // pressed at the base's centre
    events->PointerMove(0, {900, 300});
    EXPECT_GT(stick->Horizontal(), 0.5f);
    events->PointerUp(0, {900, 300});
    // Compared exactly: the base must go back to the noted position, since small errors left by
    // each release would let it drift.
    EXPECT_EQ(baseRect->anchoredPosition, rest);
    EXPECT_EQ(stick->Axes(), (Vector2{0, 0}));
}

TEST_F(FloatingStick, ASecondFingerNeitherMovesTheBaseNorReturnsIt) {
    events->PointerDown(0, {300, 200});
    const Vector2 held = baseRect->anchoredPosition;
    // The base belongs to the finger that pressed first. A second finger's press and release are
    // both ignored, and the base returns when finger 0 lifts.
    events->PointerDown(1, {900, 500});
    EXPECT_EQ(baseRect->anchoredPosition, held);
    events->PointerUp(1, {900, 500});
    EXPECT_EQ(baseRect->anchoredPosition, held);
    events->PointerUp(0, {300, 200});
    EXPECT_EQ(baseRect->anchoredPosition, stick->StartPos());
}

}  // namespace
