// Trails drawn by the renderer: a ribbon along the path the object took, as wide as authored, fading
// from its head to its tail and away with time, lying or facing the viewer, sorted with the sprites.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/EngineContext.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

using test::kBackground;
using test::kGreen;
using test::kRed;
using Facing = TrailRenderer::Facing;

class TrailDrawTest : public test::RenderFixture {
protected:
    // A red trail 0.6 units wide whose points live 1 s, fading to nothing.
    TrailRenderer* AddTrail(Vector3 start, Facing facing, const char* sprite = nullptr, int order = 0) {
        GameObject* o = scene->CreateObject("Shot");
        o->transform.SetPosition(start);
        auto* t = o->AddComponent<TrailRenderer>();
        t->time = 1;
        t->startWidth = t->endWidth = 0.6f;
        t->startColor = {1, 0, 0, 1};
        t->endColor = {1, 0, 0, 0};
        t->minVertexDistance = 0.05f;
        t->facing = facing;
        t->sortingOrder = order;
        if (sprite) t->sprite = Sprite::Load(test::TestEngine().Resources(), sprite);
        return t;
    }
    // Moves the trail's object from one point to another over that many frames.
    void Sweep(TrailRenderer* t, Vector3 from, Vector3 to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            t->GetTransform()->SetPosition(Vector3::Lerp(from, to, float(i) / float(frames)));
            scene->RunFrames(1);
        }
    }
};

TEST_F(TrailDrawTest, TheRibbonLiesAlongThePathAndFadesFromHeadToTail) {
    TrailRenderer* t = AddTrail({-3, 0, 12}, Facing::Ground);
    Sweep(t, {-3, 0, 12}, {3, 0, 12}, 30);  // 6 units in 0.5 s
    const Bitmap b = Frame();
    EXPECT_EQ(renderer->TrailsDrawn(), 1);
    // Red over the grey background with the alpha of the age of the path there: the point passed
    // at frame i of 30 is 31 - i frames old. Green is what is left of the grey.
    auto expectedGreen = [](float x) { return kBackground * (31 - (x + 3) / 0.2f) / 60; };
    const int head = test::ToRgb(At(b, {2.5f, 0, 12})).g;
    const int middle = test::ToRgb(At(b, {0, 0, 12})).g;
    const int tail = test::ToRgb(At(b, {-2.5f, 0, 12})).g;
    EXPECT_NEAR(head, expectedGreen(2.5f), 6);
    EXPECT_NEAR(middle, expectedGreen(0), 6);
    EXPECT_NEAR(tail, expectedGreen(-2.5f), 6);
    EXPECT_GT(test::ToRgb(At(b, {0, 0, 12})).r, middle + 150);
    // Nothing beyond the ends, nor beside the path.
    EXPECT_EQ(test::ToRgb(At(b, {3.4f, 0, 12})).g, kBackground);
    EXPECT_EQ(test::ToRgb(At(b, {-3.4f, 0, 12})).g, kBackground);
    EXPECT_EQ(test::ToRgb(At(b, {0, 0, 12.5f})).g, kBackground);
    EXPECT_EQ(test::ToRgb(At(b, {0, 0, 11.5f})).g, kBackground);
}

TEST_F(TrailDrawTest, TheRibbonFadesAwayOnceTheObjectStops) {
    TrailRenderer* t = AddTrail({-3, 0, 12}, Facing::Ground);
    Sweep(t, {-3, 0, 12}, {3, 0, 12}, 30);
    scene->RunFrames(20);
    // Passed at frame 20 of 30, now 51 frames later: about half faded.
    const int fading = test::ToRgb(At(Frame(), {1, 0, 12})).g;
    EXPECT_NEAR(fading, kBackground * 31.0 / 60, 6);
    scene->RunFrames(60);
    const Bitmap gone = Frame();
    EXPECT_EQ(renderer->TrailsDrawn(), 0);
    EXPECT_EQ(test::ToRgb(At(gone, {1, 0, 12})).g, kBackground);
}

TEST_F(TrailDrawTest, WidthRunsFromStartToEnd) {
    TrailRenderer* t = AddTrail({-3, 0, 12}, Facing::Ground, "Red");
    t->time = 0.55f;
    t->startWidth = 1.2f;
    t->endWidth = 0.2f;
    t->endColor = t->startColor;
    Sweep(t, {-3, 0, 12}, {3, 0, 12}, 30);
    const Bitmap b = Frame();
    // By age: near the head (0.06 s) about 1.1 units wide, near the tail (0.48 s) about 0.34.
    EXPECT_EQ(At(b, {2.5f, 0, 12.45f}), kRed);
    EXPECT_EQ(At(b, {-2.5f, 0, 12.1f}), kRed);
    EXPECT_EQ(test::ToRgb(At(b, {-2.5f, 0, 12.25f})).g, kBackground);
}

struct FacingCase {
    Facing facing;
    bool coversHalfAUnitOnScreen;  // a lying ribbon is foreshortened across a path along x
};

class TrailFacingTest : public TrailDrawTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(TrailFacingTest, AStandingRibbonIsAsWideOnScreenAsAuthoredAndALyingOneForeshortened) {
    TrailRenderer* t = AddTrail({-3, 1, 12}, GetParam().facing, "Red");
    t->startWidth = t->endWidth = 1;
    t->endColor = t->startColor;
    Sweep(t, {-3, 1, 12}, {3, 1, 12}, 30);
    const Bitmap b = Frame();
    const bool standing = GetParam().facing == Facing::Camera;
    const Vector3 c = standing ? camera->UprightToScreen({0, 1, 12}) : camera->WorldToScreen({0, 1, 12});
    const float ppu = camera->PixelsPerUnit();
    EXPECT_EQ(AtScreen(b, {c.x, c.y}), kRed);
    EXPECT_EQ(AtScreen(b, {c.x, c.y + 0.4f * ppu}), kRed);
    EXPECT_EQ(AtScreen(b, {c.x, c.y + 0.47f * ppu}) == kRed, GetParam().coversHalfAUnitOnScreen);
    EXPECT_EQ(test::ToRgb(AtScreen(b, {c.x, c.y + 0.53f * ppu})).g, kBackground);
}

INSTANTIATE_TEST_SUITE_P(Facings, TrailFacingTest,
                         ::testing::Values(FacingCase{Facing::Camera, true},
                                           FacingCase{Facing::Ground, false}));

TEST_F(TrailDrawTest, TheSpriteRunsAlongTheTrailWithItsTopAtTheObject) {
    resources.Write("Half.svg",
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"128\">"
                    "<rect x=\"0\" y=\"0\" width=\"16\" height=\"64\" fill=\"#00ff00\"/>"
                    "<rect x=\"0\" y=\"64\" width=\"16\" height=\"64\" fill=\"#ff0000\"/></svg>");
    TrailRenderer* t = AddTrail({-3, 0, 12}, Facing::Ground, "Half");
    t->startColor = t->endColor = Color::White();
    Sweep(t, {-3, 0, 12}, {3, 0, 12}, 30);
    const Bitmap b = Frame();
    EXPECT_EQ(At(b, {2, 0, 12}), kGreen);
    EXPECT_EQ(At(b, {-2, 0, 12}), kRed);
}

TEST_F(TrailDrawTest, TrailsSortWithTheSpritesAndLieUnderTheirOwnObjectsSprite) {
    Add("Green", {-3, 0, 12}, true, 0);
    AddTrail({-3, 0, 11}, Facing::Ground, "Red", 1);
    Add("Green", {3, 0, 12}, true, 2);
    AddTrail({3, 0, 11}, Facing::Ground, "Red", 1);
    TrailRenderer* shot = AddTrail({0, 0, 11}, Facing::Ground, "Red", 0);
    for (TrailRenderer* trail : scene->FindObjectsOfType<TrailRenderer>())
        trail->endColor = trail->startColor;
    auto* bullet = shot->GetGameObject()->AddComponent<SpriteRenderer>();
    bullet->SetSprite("Green");
    shot->GetTransform()->SetRotation(Quaternion::Euler(90, 0, 0));
    for (int i = 1; i <= 20; ++i) {
        for (TrailRenderer* trail : scene->FindObjectsOfType<TrailRenderer>())
            trail->GetTransform()->SetPosition(trail->GetTransform()->Position() + Vector3(0, 0, 0.1f));
        scene->RunFrames(1);
    }
    const Bitmap b = Frame();
    EXPECT_EQ(At(b, {-3, 0, 12}), kRed);      // order 1 over 0
    EXPECT_EQ(At(b, {3, 0, 12}), kGreen);     // order 2 over 1
    EXPECT_EQ(At(b, {0, 0, 12.9f}), kGreen);  // the bullet over its own streak
    EXPECT_EQ(At(b, {0, 0, 11.6f}), kRed);
}

TEST_F(TrailDrawTest, AStillObjectLeavesNoTrail) {
    AddTrail({0, 0, 12}, Facing::Ground);
    scene->RunFrames(10);
    EXPECT_EQ(renderer->TrailsDrawn(), 0);
    EXPECT_TRUE(Frame().IsUniform());
}

}  // namespace
}  // namespace varn
