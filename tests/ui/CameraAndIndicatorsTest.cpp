/*
 * Checks what ties the view to the field: the VarnCamera's zoom, follow and limits, the health
 * bars over characters and the arrow towards the exit gate. Expected places come from the camera's
 * own WorldToScreen and ScreenToWorld, so the tests compare a widget or a screen edge with the
 * projected world point. Tests that time a zoom or a follow sit through the briefing first,
 * because it brings a zoom of its own. The health bar tests share a fixture with one soldier and a
 * bar prefab.
 */
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "combat/Destructable.h"
#include "platform/core/EngineContext.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Screen.h"
#include "ui/ExitArrow.h"
#include "ui/HealthBarHandler.h"

using namespace varn;
using varn::test::ScreensWorld;

namespace {

TEST(FollowCamera, TheTargetSizeShowsFifteenUnitsAcrossOnEveryPortraitScreen) {
    struct Case {
        int width, height;
        float size;
    };
    // The size is half the visible height, so 15 units across need 7.5 * height / width: 7.5 *
    // 1920 / 1080 = 13.3333, and 7.5 * 2400 / 1080 = 16.6667.
    const Case cases[] = {
        {1080, 1920, 13.3333f}, {1440, 2560, 13.3333f}, {540, 960, 13.3333f}, {1080, 2400, 16.6667f}};
    for (const Case& c : cases) {
        Scene scene;
        scene.Engine().View().SetSize(c.width, c.height);
        GameObject* o = scene.CreateObject("Main Camera");
        auto* camera = o->AddComponent<Camera>();
        camera->orthoSize = 9;
        auto* follow = o->AddComponent<VarnCamera>();
        scene.RunFrames(1);
        EXPECT_NEAR(follow->TargetOrthoSize(), c.size, 1e-3) << c.width << "x" << c.height;
        EXPECT_EQ(camera->orthoSize, 9);  // unchanged until the first zoom
        EXPECT_FALSE(follow->Following());
    }
}

TEST(FollowCamera, ZoomsInOverAboutTwoSecondsThenFollowsThePlayerAlongTheField) {
    ScreensWorld w;
    w.followCamera->_cameraLerpSpeed = 2;
    w.Frames(1);
    w.StartMission(0);
    w.SitThroughBriefing();  // its own zoom is over
    // Following is switched off first, so that its return marks the end of the zoom started here.
    w.followCamera->SetFollowPlayer(false);
    w.followCamera->ZoomIn();
    // The zoom starts 2 units above the target size and has already taken one step of 1/60, giving
    // about 15.3167. At that step 2 units take 120 frames, the two seconds expected below.
    EXPECT_NEAR(w.camera->orthoSize, 13.3333f + 2 - 1.0f / 60, 1e-3);  // the first step comes at once
    double followAt = -1;
    for (int frame = 1; frame <= 180 && followAt < 0; ++frame) {
        w.Frames(1);
        if (w.followCamera->Following()) followAt = frame / 60.0;
    }
    EXPECT_NEAR(followAt, 2.0, 0.05);
    EXPECT_LE(w.camera->orthoSize, 13.3334f);
    // The size may end slightly under the target, but by less than two steps.
    EXPECT_GT(w.camera->orthoSize, 13.3333f - 2.0f / 60);
    // The sideways 3 is there to show that the camera ignores x and follows along z alone.
    w.Player()->GetTransform()->SetPosition({3, 0, 40});
    w.Seconds(10);
    const Vector3 p = w.camera->GetTransform()->Position();
    EXPECT_NEAR(p.x, 0, 1e-3);  // x and height stay where they started
    EXPECT_NEAR(p.y, 12, 1e-3);
    EXPECT_NEAR(p.z, 40 - w.followCamera->StartZOffset(), 1e-2);
}

// The player stands in the middle of the screen, clear of the stick and the cards at the bottom,
// with more of the field ahead of him than behind.
TEST(FollowCamera, FramesThePlayerInTheMiddleOfTheScreenWithTheFieldAheadInView) {
    ScreensWorld w;
    w.Frames(1);
    w.StartMission(0);
    w.SitThroughBriefing();
    w.Seconds(2.5);
    ASSERT_TRUE(w.followCamera->Following());
    for (const float z : {20.0f, 45.0f, 60.0f}) {
        w.Player()->GetTransform()->SetPosition({0, 0, z});
        // Ten seconds give the camera time to settle, so the check is on where it comes to rest
        // and not on its way there.
        w.Seconds(10);
        const float height = w.camera->ScreenHeight();
        const float y = w.camera->WorldToScreen(w.Player()->GetTransform()->Position()).y;
        EXPECT_GT(y, 0.4f * height) << "player at z " << z;
        EXPECT_LT(y, 0.6f * height) << "player at z " << z;
        // The field's z at the middle of the screen's top edge, less the player's z, is how far
        // ahead he can see.
        const float ahead = w.camera->ScreenToWorld({w.camera->ScreenWidth() / 2, height}).z - z;
        EXPECT_GT(ahead, 16) << "the enemies' shells fly 16 units";
    }
}

// The ground runs from z -5 to 95. No flat band past it: not at the start, not during a zoom-in, not at the
// exit gate.
TEST(FollowCamera, NeverShowsPastEitherEndOfTheGround) {
    ScreensWorld w;
    // Projects the middle of the bottom and top edges onto the field and compares them with the
    // ground's ends, leaving 1e-3 for rounding.
    const auto expectOnGround = [&](const char* when) {
        const float width = w.camera->ScreenWidth();
        const float nearZ = w.camera->ScreenToWorld({width / 2, 0}).z;
        const float farZ = w.camera->ScreenToWorld({width / 2, w.camera->ScreenHeight()}).z;
        EXPECT_GE(nearZ, -5 - 1e-3f) << when;
        EXPECT_LE(farZ, 95 + 1e-3f) << when;
        // Size times width over height is half the visible width, so the view may reach at most 10
        // units to each side. At the target size of 13.3333 on a 1080 by 1920 screen it is 7.5.
        EXPECT_LE(w.camera->orthoSize * width / w.camera->ScreenHeight(), 10.0f) << when;
    };
    w.Frames(1);
    w.StartMission(0);
    for (int frame = 0; frame < 60 * 8; ++frame) {  // the briefing, then the zoom-in
        w.Frames(1);
        if (frame % 10 == 0) expectOnGround("the stage's start");
    }
    // The player is 7 units from the ground's end, less than the view normally shows ahead of him,
    // so the camera has to stay behind its usual distance.
    w.Player()->GetTransform()->SetPosition({0, 0, 88});
    w.Seconds(5);
    expectOnGround("near the far end");
    // A zoom-in begins with a larger view, which is hardest to fit at the end of the ground, so
    // each frame is checked.
    w.followCamera->ZoomIn();
    for (int frame = 0; frame < 60 * 3; ++frame) {
        w.Frames(1);
        expectOnGround("zooming in at the far end");
    }
    // A jump across the whole field: checked after a single frame, while the camera may still be
    // on its way, and again once it has settled.
    w.Player()->GetTransform()->SetPosition({0, 0, 0.5f});
    w.Frames(1);
    expectOnGround("back at the start");
    w.Seconds(5);
    expectOnGround("at the start");
}

TEST(FollowCamera, StopsWhenThePlayerIsGone) {
    ScreensWorld w;
    w.Frames(1);
    w.StartMission(0);
    w.followCamera->SetFollowPlayer(true);
    w.Player()->GetTransform()->SetPosition({0, 0, 40});  // mid-field, where the ground's ends play no part
    w.Seconds(3);
    w.game->EndGame(false);  // back to the map: the player is destroyed
    // The position is taken one frame after the mission ends, so that only movement without a
    // player counts.
    w.Frames(1);
    const Vector3 p = w.camera->GetTransform()->Position();
    w.Seconds(2);
    EXPECT_EQ(w.camera->GetTransform()->Position(), p);
}

// The bar prefab is an image with a Filled child that shows the health. The parent and the prefab
// are set before the two frames run, since the handler needs both to make its bar, and the tests
// rely on that bar being there.
class HealthBars : public ::testing::Test {
protected:
    HealthBars() {
        GameObject* barsParent = w.Stretch("Bars", w.scene.Find("Canvas"));
        w.ui->HealthBarParent = Ref<Transform>(&barsParent->transform);
        bar = w.templates.CreateObject("HealthBar");
        bar->AddComponent<UIRect>()->sizeDelta = {140, 28};
        bar->AddComponent<Image>();
        GameObject* fill = w.templates.CreateObject("Fill", &bar->transform);
        fill->AddComponent<UIRect>();
        fill->AddComponent<Image>()->type = Image::Type::Filled;
        soldier = w.scene.CreateObject("Soldier");
        soldier->transform.SetPosition({1, 0, 10});
        collider = soldier->AddComponent<SphereCollider>();
        health = soldier->AddComponent<Destructable>();
        handler = soldier->AddComponent<HealthBarHandler>();
        handler->barPrefab = Ref<GameObject>(bar);
        w.Frames(2);
    }

    ScreensWorld w;
    GameObject* bar = nullptr;
    GameObject* soldier = nullptr;
    SphereCollider* collider = nullptr;
    Destructable* health = nullptr;
    HealthBarHandler* handler = nullptr;
};

TEST_F(HealthBars, ABarHidesUntilHitThenShowsForOneSecondAfterTheLastHit) {
    ASSERT_NE(handler->Bar(), nullptr);
    EXPECT_FALSE(handler->BarShown());
    EXPECT_EQ(handler->Bar()->GetTransform()->Parent(), w.ui->HealthBarParent.Get());
    health->TakeDamage(10);
    w.Seconds(0.5);
    health->TakeDamage(10);
    w.Seconds(0.5);
    health->TakeDamage(10);
    EXPECT_NEAR(handler->BarImage()->fillAmount, 0.7f, 1e-5);
    w.Seconds(0.95);
    EXPECT_TRUE(handler->BarShown());
    w.Seconds(0.1);
    EXPECT_FALSE(handler->BarShown());
    // Reset shows the hidden bar again, full, with no hit needed.
    health->Reset();
    EXPECT_TRUE(handler->BarShown());
    EXPECT_FLOAT_EQ(handler->BarImage()->fillAmount, 1);
}

TEST_F(HealthBars, TheBarFollowsTheCharacterOnScreen) {
    health->TakeDamage(1);
    w.Frames(1);
    // The offset is in world units, so it is added before the projection.
    const Vector3 expected = w.camera->WorldToScreen(soldier->transform.Position() + handler->offset);
    EXPECT_NEAR(handler->Bar()->Position().x, expected.x, 0.01f);
    EXPECT_NEAR(handler->Bar()->Position().y, expected.y, 0.01f);
}

TEST_F(HealthBars, AHiddenBarStaysPutAndIsAtItsCharacterTheMomentItShows) {
    const Vector2 hiddenAt = handler->Bar()->anchoredPosition;
    soldier->transform.SetPosition({-3, 0, 40});
    w.Frames(3);
    EXPECT_EQ(handler->Bar()->anchoredPosition, hiddenAt);  // not laid out while nobody sees it
    health->TakeDamage(1);
    // No frame runs between the hit and this check, so the hit itself has to place the bar.
    const Vector3 expected = w.camera->WorldToScreen(soldier->transform.Position() + handler->offset);
    EXPECT_NEAR(handler->Bar()->Position().x, expected.x, 0.01f);
    EXPECT_NEAR(handler->Bar()->Position().y, expected.y, 0.01f);
}

TEST_F(HealthBars, AKillingHitHidesTheBarForGoodAndTurnsTheColliderOff) {
    health->TakeDamage(250);
    EXPECT_FALSE(handler->BarShown());
    EXPECT_FALSE(collider->Enabled());
    // A hit after death must not bring the bar back.
    health->TakeDamage(1);
    EXPECT_FALSE(handler->BarShown());
}

TEST_F(HealthBars, ABarNeverShowsANegativeFill) {
    health->hitPoints = 100;
    health->TakeDamage(99);
    // One hit point is left, so 30 more would make the plain fraction -0.29.
    health->TakeDamage(30);  // the killing hit
    EXPECT_GE(handler->BarImage()->fillAmount, 0);
}

TEST_F(HealthBars, APinnedBarSitsNearTheTopCentreWhateverTheCharacterDoes) {
    // Set after the fixture's frames, so the handler must pick it up on a bar that already exists.
    handler->fixedBarUIPos = true;
    soldier->transform.SetPosition({-5, 0, 60});
    w.Frames(1);
    UIRect* r = handler->Bar();
    EXPECT_EQ(r->anchorMin, (Vector2{0.5f, 1}));
    EXPECT_EQ(r->anchorMax, (Vector2{0.5f, 1}));
    EXPECT_EQ(r->anchoredPosition, HealthBarHandler::FixedPosition);
    EXPECT_EQ(r->GetTransform()->LocalScale(), HealthBarHandler::FixedScale);
}

TEST_F(HealthBars, TheBarGoesWithItsCharacter) {
    GameObject* barObject = handler->Bar()->GetGameObject();
    // The Ref is taken while the bar lives and tests false once it is destroyed, so the raw
    // pointer is not used after that.
    const Ref<GameObject> ref(barObject);
    w.scene.Destroy(soldier);
    w.Frames(2);
    EXPECT_FALSE(ref);
}

TEST(ExitArrowPlacement, FollowsTheGateAcrossAndNeverRisesAboveNinetyBelowTheTop) {
    ScreensWorld w;
    GameObject* hud = w.scene.Find("Canvas");
    GameObject* arrowObject = w.Rect("Arrow", hud, {128, 160});
    auto* rect = arrowObject->GetComponent<UIRect>();
    // Anchored to the top centre, so the arrow's y is negative going down and -90 is 90 below the
    // top.
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    auto* arrow = arrowObject->AddComponent<ExitArrow>();
    GameObject* gate = w.scene.CreateObject("Gate");
    arrow->ExitGate = Ref<Transform>(&gate->transform);
    w.Frames(1);
    struct Case {
        Vector3 gate;
        bool clamped;
    };
    // The two far gates project above the limit and must be held at -90. The one at z 3 is low on
    // the screen and keeps its own height.
    const Case cases[] = {{{2, 0, 76}, true}, {{-3, 0, 80}, true}, {{1, 0, 3}, false}};
    for (const Case& c : cases) {
        gate->transform.SetPosition(c.gate);
        w.Frames(1);
        const Vector3 screen = w.camera->WorldToScreen(c.gate);
        // The arrow's rect is borrowed to turn the gate's screen point into an anchored position.
        // The next frame lets the arrow place itself again, 10 to the left of that point.
        rect->SetPosition({screen.x, screen.y});
        const Vector2 unclamped = rect->anchoredPosition;
        w.Frames(1);
        EXPECT_NEAR(rect->anchoredPosition.x, unclamped.x - 10, 0.01f) << c.gate.z;
        if (c.clamped) {
            // Makes sure the case really lies beyond the limit, or the check after it would prove
            // nothing.
            EXPECT_GT(unclamped.y, -90);
            EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -90) << c.gate.z;
        } else {
            EXPECT_LE(unclamped.y, -90);
            EXPECT_NEAR(rect->anchoredPosition.y, unclamped.y, 0.01f) << c.gate.z;
        }
    }
}

}  // namespace
