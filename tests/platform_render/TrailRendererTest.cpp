/*
 * Checks the trail's points and vertices without drawing, by moving an object through a scene in
 * fixed steps of 0.1 s. Points are what the trail has stored; vertices are what it would draw,
 * newest first, with width and colour worked out from age.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/TrailRenderer.h"

namespace varn {
namespace {

struct Shot {
    // Must stay first: the object is created from the scene and the trail from the object, in
    // order of declaration.
    Scene scene;
    GameObject* object = scene.CreateObject("Bullet");
    TrailRenderer* trail = object->AddComponent<TrailRenderer>();

    // Moves the object step units along x each frame of 0.1 s.
    void Fly(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            // Moved before the frame runs, so that frame already sees the new position.
            object->transform.Translate({step, 0, 0});
            scene.RunFrames(1, 0.1);
        }
    }
};

TEST(TrailRendererTest, PointsAgeOutAfterTheTrailsTime) {
    Shot shot;
    shot.trail->time = 0.5f;
    shot.trail->minVertexDistance = 0.1f;
    shot.Fly(10, 1);
    EXPECT_EQ(shot.trail->PointCount(), 5u);  // ages 0, 0.1 .. 0.4
    const auto v = shot.trail->Vertices();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_FLOAT_EQ(v.front().position.x, 10);  // newest first
    EXPECT_FLOAT_EQ(v.back().position.x, 6);
    EXPECT_NEAR(v.back().age, 0.4f, 1e-5f);
}

TEST(TrailRendererTest, APointIsDroppedOnlyAfterTheMinimumDistance) {
    Shot shot;
    shot.trail->minVertexDistance = 0.1f;
    // One step of 0.06 is short of 0.1 but two make 0.12, so points fall at 0.06, 0.18 and so on
    // to 0.54. The object at 0.6 then leads as a sixth vertex.
    shot.Fly(10, 0.06f);
    EXPECT_EQ(shot.trail->PointCount(), 5u);  // every other frame
    const auto v = shot.trail->Vertices();
    EXPECT_EQ(v.size(), 6u);  // led by the object itself
    EXPECT_NEAR(v.front().position.x, 0.6f, 1e-5f);
}

TEST(TrailRendererTest, WidthAndColourRunFromStartToEnd) {
    Shot shot;
    shot.trail->time = 1;
    shot.trail->startWidth = 0.2f;
    shot.trail->endWidth = 0;
    shot.trail->startColor = {1, 1, 1, 1};
    shot.trail->endColor = {1, 1, 1, 0};
    shot.Fly(6, 1);
    const auto v = shot.trail->Vertices();
    EXPECT_FLOAT_EQ(v.front().width, 0.2f);
    // The oldest of six points is 0.5 s into a life of 1 s, so 0.2 has shrunk to 0.1.
    EXPECT_NEAR(v.back().width, 0.2f * 0.5f, 1e-5f);  // half its life gone
    EXPECT_NEAR(v.back().color.a, 0.5f, 1e-5f);
}

TEST(TrailRendererTest, ClearNotEmittingAndTimeScaleZero) {
    Shot shot;
    shot.trail->time = 0.3f;
    shot.Fly(5, 1);
    shot.trail->Clear();
    EXPECT_EQ(shot.trail->PointCount(), 0u);
    shot.Fly(2, 1);
    EXPECT_EQ(shot.trail->PointCount(), 2u);
    // Ten frames of 0.1 s exceed the 0.3 s life, yet no point expires while scaled time stands
    // still.
    shot.scene.time.timeScale = 0;
    shot.scene.RunFrames(10, 0.1);
    EXPECT_EQ(shot.trail->PointCount(), 2u);
    shot.scene.time.timeScale = 1;
    shot.trail->emitting = false;
    // The object still moves but adds no points, and 0.5 s is enough for the old ones to expire.
    shot.Fly(5, 1);
    EXPECT_EQ(shot.trail->PointCount(), 0u);
    EXPECT_TRUE(shot.trail->Vertices().empty());
}

TEST(TrailRendererTest, APooledBulletComesBackWithoutItsOldStreak) {
    Shot shot;
    shot.Fly(5, 1);
    ASSERT_GT(shot.trail->PointCount(), 0u);
    shot.object->SetActive(false);
    shot.object->transform.SetLocalPosition({-20, 0, 0});
    shot.object->SetActive(true);
    // No frame has run since the move, so switching the object off and on cleared the points, not
    // ageing. Otherwise a streak would join the old place to the new one.
    EXPECT_EQ(shot.trail->PointCount(), 0u);
}

}  // namespace
}  // namespace varn
