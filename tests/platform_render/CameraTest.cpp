/*
 * Checks how the camera maps world points to screen pixels and back, and which camera counts as
 * the main one. The projection tests set the view size first, since the scale depends on it, then
 * build a pitched orthographic camera and compare points by hand-worked numbers or by a round
 * trip. On screen, x and y are pixels and z is the depth along the view.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/CameraList.h"
#include "platform/render/Screen.h"

namespace varn {
namespace {

// The tolerance holds for each axis by itself, not for the distance between the points.
void ExpectNear(Vector3 a, Vector3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    // The scene owns the camera, so the returned pointer is good only until its object is
    // destroyed or the scene is cleared. Each call adds another camera beside the earlier ones.
    Camera* MakeCamera(Vector3 position, float pitch, float orthoSize) {
        GameObject* o = scene.CreateObject("Main Camera");
        o->transform.SetPosition(position);
        o->transform.SetRotation(Camera::PitchedRotation(pitch));
        auto* c = o->AddComponent<Camera>();
        c->orthoSize = orthoSize;
        return c;
    }

    Scene scene;
};

struct ScreenCase {
    int width, height;
};

TEST_F(CameraTest, GroundPointsRoundTripThroughTheScreen) {
    for (const ScreenCase s : {ScreenCase{1080, 1920}, ScreenCase{540, 960}}) {
        scene.Engine().View().SetSize(s.width, s.height);
        // orthoSize is half the visible height, so height * 7.5 / width makes the visible half
        // width 7.5 units on both screens: 1920 * 7.5 / 1080 and 960 * 7.5 / 540 are both 13.333.
        const Camera* cam = MakeCamera({0, 16, 5}, Camera::kDefaultPitch, s.height * 7.5f / s.width);
        for (const Vector3 p :
             {Vector3(0, 0, 9), Vector3(-7.5f, 0, 3), Vector3(7.4f, 0, 28), Vector3(2, 0, -4)}) {
            const Vector3 screen = cam->WorldToScreen(p);
            // A pixel alone fixes a line, not a point. ScreenToWorld takes the point at ground
            // height 0, which is why these points have y = 0.
            ExpectNear(cam->ScreenToWorld(Vector2(screen.x, screen.y)), p, 1e-3f);
        }
        // Points off the ground come back only with their depth, which WorldToScreen leaves in z
        // and ScreenToWorldAtDepth reads.
        for (const Vector3 p : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 20), Vector3(6, -1, -2)}) {
            ExpectNear(cam->ScreenToWorldAtDepth(cam->WorldToScreen(p)), p, 1e-3f);
        }
        scene.Clear();
    }
}

TEST_F(CameraTest, ScreenPointsRoundTripOntoRaisedGround) {
    scene.Engine().View().SetSize(1080, 1920);
    const Camera* cam = MakeCamera({0, 16, 5}, Camera::kDefaultPitch, 13.333f);
    for (const Vector2 s : {Vector2(0, 0), Vector2(540, 960), Vector2(1080, 1920), Vector2(100, 1500)}) {
        // The second argument is the height of the plane to hit. The screen's corners are
        // included, and the way back is compared in pixels.
        const Vector3 w = cam->ScreenToWorld(s, 1.5f);
        EXPECT_NEAR(w.y, 1.5f, 1e-3f);
        const Vector3 back = cam->WorldToScreen(w);
        EXPECT_NEAR(back.x, s.x, 1e-2f);
        EXPECT_NEAR(back.y, s.y, 1e-2f);
    }
}

TEST_F(CameraTest, VisibleHalfWidthFollowsOrthoSize) {
    scene.Engine().View().SetSize(1080, 1920);
    const Camera* cam = MakeCamera({0, 16, 0}, Camera::kDefaultPitch, 1920 * 7.5f / 1080);
    EXPECT_NEAR(cam->orthoSize, 13.3333f, 1e-3f);
    // The scale is 1920 / (2 * 13.333) = 72 pixels per unit, so 7.5 units are 540 pixels, exactly
    // from the middle to either edge.
    EXPECT_NEAR(cam->WorldToScreen({-7.5f, 0, 10}).x, 0, 1e-2f);
    EXPECT_NEAR(cam->WorldToScreen({7.5f, 0, 10}).x, 1080, 1e-2f);
    // The camera's own position falls on the middle of the screen at depth 0.
    ExpectNear(cam->WorldToScreen({0, 16, 0}), {540, 960, 0}, 1e-3f);
}

struct PitchCase {
    float pitch;
};

// One unit along each world axis, seen by cameras of different pitch: x at full length, ground
// depth (z) shortened by sin(pitch), height by cos(pitch); depth grows along z and shrinks with height.
TEST_F(CameraTest, PitchForeshortensGroundAndHeight) {
    scene.Engine().View().SetSize(540, 960);
    for (const PitchCase c : {PitchCase{30}, PitchCase{45}, PitchCase{60}, PitchCase{90}}) {
        const Camera* cam = MakeCamera({0, 10, 0}, c.pitch, 8);
        const float ppu = cam->PixelsPerUnit();
        // The view is 2 * 8 = 16 units high on 960 pixels, hence 60 pixels per unit at any pitch.
        EXPECT_NEAR(ppu, 960 / 16.0f, 1e-4f);
        const float s = std::sin(c.pitch * kDeg2Rad), k = std::cos(c.pitch * kDeg2Rad);
        // Later values are differences from this point, so the camera's position cancels out and
        // only its pitch matters.
        const Vector3 origin = cam->WorldToScreen({0, 0, 5});
        const Vector3 alongX = cam->WorldToScreen({1, 0, 5}) - origin;
        const Vector3 alongZ = cam->WorldToScreen({0, 0, 6}) - origin;
        const Vector3 up = cam->WorldToScreen({0, 1, 5}) - origin;
        SCOPED_TRACE(c.pitch);
        ExpectNear(alongX, {ppu, 0, 0}, 1e-3f);
        // At pitch 30 a unit of ground depth covers 0.5 * 60 = 30 pixels and adds 0.866 to the
        // depth. At 90, looking straight down, it covers the full 60 and adds nothing.
        ExpectNear(alongZ, {0, s * ppu, k}, 1e-3f);
        ExpectNear(up, {0, k * ppu, -s}, 1e-3f);
        scene.Clear();
    }
}

TEST_F(CameraTest, UprightPointsStandAtFullHeightOverTheirFoot) {
    scene.Engine().View().SetSize(540, 960);
    const Camera* cam = MakeCamera({0, 16, 0}, Camera::kDefaultPitch, 13.333f);
    const Vector3 foot = cam->WorldToScreen({2, 0, 12});
    ExpectNear(cam->UprightToScreen({2, 0, 12}), foot, 1e-3f);
    const Vector3 top = cam->UprightToScreen({2, 3, 12});
    EXPECT_NEAR(top.x, foot.x, 1e-3f);
    // Three units of height take 3 * 36 = 108 pixels. WorldToScreen would shorten them by
    // cos(pitch), while UprightToScreen agrees with it only at the foot, where y is 0.
    EXPECT_NEAR(top.y - foot.y, 3 * cam->PixelsPerUnit(), 1e-2f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCamera) {
    Camera* first = MakeCamera({0, 10, 0}, 60, 5);
    Camera* second = MakeCamera({0, 10, 0}, 60, 5);
    EXPECT_EQ(scene.Engine().Cameras().Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(scene.Engine().Cameras().Main(), second);
    // The camera component stays enabled here; its inactive object alone is enough to rule it out,
    // which leaves no main camera.
    second->GetGameObject()->SetActive(false);
    EXPECT_EQ(scene.Engine().Cameras().Main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(scene.Engine().Cameras().Main(), first);
    scene.Destroy(first->GetGameObject());
    // A frame runs after Destroy before Main() is read again. The second camera is still inactive,
    // so the result is null.
    scene.RunFrames(1);
    EXPECT_EQ(scene.Engine().Cameras().Main(), nullptr);
}

}  // namespace
}  // namespace varn
