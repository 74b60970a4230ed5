// Particle systems drawn by the renderer: where each particle lands for each facing, its colour,
// alpha and size over its life, and how it sorts with the sprites.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/EngineContext.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

using test::kBackground;
using test::kGreen;
using test::kRed;
using Facing = ParticleSystem::Facing;

class ParticleDrawTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        resources.WriteBox("White.svg", 64, 64, "#ffffff");
    }

    // A still system that only emits when told: its particles are born where it stands, 1 unit
    // across, and live 10 s.
    ParticleSystem* AddParticles(Vector3 position, Facing facing, const char* sprite, int order = 0,
                                 Quaternion rotation = Quaternion::Identity()) {
        GameObject* o = scene->CreateObject("Particles");
        o->SetActive(false);
        o->transform.SetPosition(position);
        o->transform.SetRotation(rotation);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->emissionRate = 0;
        ps->loop = false;
        ps->startSpeed = {0, 0};
        ps->startSize = {1, 1};
        ps->startLifetime = {10, 10};
        ps->simulationSpace = ParticleSystem::Space::World;
        ps->facing = facing;
        ps->sortingOrder = order;
        ps->randomSeed = 5;
        if (sprite) ps->sprite = Sprite::Load(test::TestEngine().Resources(), sprite);
        o->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleDrawTest, AParticleLyingOnTheGroundCoversItsSizeThere) {
    AddParticles({2, 0, 12}, Facing::Ground, "Red")->Emit(1);
    const Bitmap b = Frame();
    EXPECT_EQ(At(b, {2, 0, 12}), kRed);
    EXPECT_EQ(At(b, {2.4f, 0, 12.4f}), kRed);
    EXPECT_EQ(At(b, {1.6f, 0, 11.6f}), kRed);
    EXPECT_EQ(test::ToRgb(At(b, {2.6f, 0, 12})).r, kBackground);
    EXPECT_EQ(test::ToRgb(At(b, {2, 0, 12.6f})).r, kBackground);
    EXPECT_EQ(renderer->ParticlesDrawn(), 1);
}

TEST_F(ParticleDrawTest, AStandingParticleFacesTheViewerAtItsFullHeight) {
    AddParticles({-2, 1, 12}, Facing::Camera, "Red")->Emit(1);
    const Bitmap b = Frame();
    const Vector3 c = camera->UprightToScreen({-2, 1, 12});
    const float ppu = camera->PixelsPerUnit();
    EXPECT_EQ(AtScreen(b, {c.x, c.y}), kRed);
    EXPECT_EQ(AtScreen(b, {c.x + 0.45f * ppu, c.y + 0.45f * ppu}), kRed);  // a square on screen
    EXPECT_EQ(AtScreen(b, {c.x - 0.45f * ppu, c.y - 0.45f * ppu}), kRed);
    EXPECT_EQ(test::ToRgb(AtScreen(b, {c.x, c.y + 0.55f * ppu})).r, kBackground);
    EXPECT_EQ(test::ToRgb(AtScreen(b, {c.x + 0.55f * ppu, c.y})).r, kBackground);
}

TEST_F(ParticleDrawTest, ALocalParticleLiesAsASpriteOnItsObjectWould) {
    // Laid down and turned a quarter to the right: the tall picture's top points along +x.
    AddParticles({0, 0, 12}, Facing::Local, "Tall", 0, Quaternion::Euler(90, 90, 0))->Emit(1);
    const Bitmap b = Frame();
    EXPECT_EQ(At(b, {0.9f, 0, 12}), kRed);
    EXPECT_EQ(At(b, {-0.9f, 0, 12}), kRed);
    EXPECT_EQ(test::ToRgb(At(b, {1.1f, 0, 12})).r, kBackground);
    EXPECT_EQ(test::ToRgb(At(b, {0, 0, 12.6f})).r, kBackground);
}

TEST_F(ParticleDrawTest, WithoutASpriteAParticleIsASoftDot) {
    ParticleSystem* ps = AddParticles({0, 1, 14}, Facing::Camera, nullptr);
    ps->startColorA = ps->startColorB = {1, 0, 0, 1};
    ps->Emit(1);
    const Bitmap b = Frame();
    const Vector3 c = camera->UprightToScreen({0, 1, 14});
    const float ppu = camera->PixelsPerUnit();
    const test::Rgb middle = test::ToRgb(AtScreen(b, {c.x, c.y}));
    const test::Rgb rim = test::ToRgb(AtScreen(b, {c.x + 0.4f * ppu, c.y}));
    const test::Rgb corner = test::ToRgb(AtScreen(b, {c.x + 0.4f * ppu, c.y + 0.4f * ppu}));
    EXPECT_GE(middle.r, 250);
    EXPECT_LE(middle.g, 6);
    EXPECT_GT(rim.g, middle.g + 20);  // fading towards the edge
    EXPECT_LT(rim.g, kBackground - 20);
    EXPECT_EQ(corner.g, kBackground);  // round, not square
}

TEST_F(ParticleDrawTest, ColourAlphaAndSizeFollowTheParticlesLife) {
    ParticleSystem* ps = AddParticles({2, 0, 12}, Facing::Ground, "White");
    ps->startColorA = ps->startColorB = {1, 0, 0, 1};
    ps->startLifetime = {1, 1};
    ps->colorOverLifeEnd = {1, 1, 1, 0};
    ps->sizeOverLifeEnd = 2;
    ps->Emit(1);
    const Bitmap young = Frame();  // a frame old
    EXPECT_GE(test::ToRgb(At(young, {2, 0, 12})).r, 253);
    EXPECT_LE(test::ToRgb(At(young, {2, 0, 12})).g, 5);
    EXPECT_EQ(test::ToRgb(At(young, {2.65f, 0, 12})).g, kBackground);

    scene->RunFrames(28);
    const Bitmap half = Frame();  // 0.5 s old: half faded, 1.5 units across
    for (const Vector3 p : {Vector3(2, 0, 12), Vector3(2.65f, 0, 12)}) {
        const test::Rgb c = test::ToRgb(At(half, p));
        EXPECT_NEAR(c.r, (255 + kBackground) / 2, 4);
        EXPECT_NEAR(c.g, kBackground / 2, 4);
    }
    EXPECT_EQ(test::ToRgb(At(half, {2.85f, 0, 12})).g, kBackground);

    scene->RunFrames(30);
    const Bitmap gone = Frame();
    EXPECT_EQ(renderer->ParticlesDrawn(), 0);
    EXPECT_EQ(test::ToRgb(At(gone, {2, 0, 12})).g, kBackground);
}

TEST_F(ParticleDrawTest, ParticlesSortWithTheSpritesByOrderThenDepth) {
    // Left: a higher order draws over the sprite; middle: a lower one under it; right: the same
    // order, and the particles lie farther, so the sprite is over them where they overlap.
    Add("Red", {-3, 0, 12}, true, 1);
    AddParticles({-3, 0, 12}, Facing::Ground, "Green", 2)->Emit(1);
    Add("Red", {0, 0, 12}, true, 1);
    AddParticles({0, 0, 12}, Facing::Ground, "Green", 0)->Emit(1);
    Add("Red", {3, 0, 12}, true, 0);
    AddParticles({3, 0, 12.3f}, Facing::Ground, "Green", 0)->Emit(1);
    const Bitmap b = Frame();
    EXPECT_EQ(At(b, {-3, 0, 12}), kGreen);
    EXPECT_EQ(At(b, {0, 0, 12}), kRed);
    EXPECT_EQ(At(b, {3, 0, 12}), kRed);
    EXPECT_EQ(At(b, {3, 0, 12.7f}), kGreen);
}

TEST_F(ParticleDrawTest, NearerParticlesOfOneSystemDrawOverFartherOnesWhateverTheirAge) {
    ParticleSystem* ps = AddParticles({0, 1, 12}, Facing::Camera, "White");
    ps->startColorA = ps->startColorB = {1, 0, 0, 1};
    ps->Emit(1);  // the older one, nearer
    ps->GetTransform()->SetPosition({0.3f, 1, 12.5f});
    ps->startColorA = ps->startColorB = {0, 1, 0, 1};
    ps->Emit(1);  // the younger one, farther, over the first one's middle on screen
    const Bitmap b = Frame();
    EXPECT_EQ(At(b, {0, 1, 12}, true), kRed);
    EXPECT_EQ(At(b, {0.6f, 1, 12.5f}, true), kGreen);
    EXPECT_EQ(renderer->ParticlesDrawn(), 2);
}

TEST_F(ParticleDrawTest, LocalParticlesFollowTheirObject) {
    ParticleSystem* ps = AddParticles({-2, 0, 12}, Facing::Ground, "Red");
    ps->simulationSpace = ParticleSystem::Space::Local;
    ps->Emit(1);
    ps->GetTransform()->SetPosition({2, 0, 12});
    const Bitmap b = Frame();
    EXPECT_EQ(At(b, {2, 0, 12}), kRed);
    EXPECT_EQ(test::ToRgb(At(b, {-2, 0, 12})).r, kBackground);
}

TEST_F(ParticleDrawTest, ParticlesOffScreenAreNotDrawn) {
    AddParticles({0, 0, 12}, Facing::Ground, "Red")->Emit(3);
    AddParticles({40, 0, 12}, Facing::Camera, "Red")->Emit(4);
    Frame();
    EXPECT_EQ(renderer->ParticlesDrawn(), 3);
}

}  // namespace
}  // namespace varn
