// A steady frame of sprites, shadows, strips, particles and trails is drawn without one heap
// allocation: every buffer of the draw path is kept from the frame before.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "RenderFixture.h"
#include "platform/core/EngineContext.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestEngine.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

// Counts C++ allocations of this test program while asked to.
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// g++ sees our own new and delete inlined into each other and takes malloc and free for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace varn {
namespace {

class DrawAllocationTest : public test::RenderFixture {};

TEST_F(DrawAllocationTest, ASteadyFrameAllocatesNothing) {
    renderer->Sprites().SetMaxTextureSize(64);
    resources.WriteBox("Big.svg", 256, 1024, "#6b7d3a");
    Add("Big", {0, 0, 14}, true);
    for (int i = 0; i < 10; ++i)
        Add(i % 2 ? "Tall" : "Red", {-4.0f + i, i % 2 ? 1.0f : 0.0f, 10.0f + i}, i % 2 == 0, 1, true);
    const ParticleSystem::Facing facings[] = {ParticleSystem::Facing::Camera, ParticleSystem::Facing::Ground,
                                              ParticleSystem::Facing::Local};
    for (int i = 0; i < 3; ++i) {
        GameObject* o = scene->CreateObject("Particles");
        o->transform.SetPosition({-3.0f + 3 * i, 0.5f, 14});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->emissionRate = 50;
        ps->facing = facings[i];
        if (i > 0) ps->sprite = Sprite::Load(test::TestEngine().Resources(), "Red");
        ps->simulationSpace = i == 1 ? ParticleSystem::Space::World : ParticleSystem::Space::Local;
    }
    std::vector<TrailRenderer*> trails;
    for (int i = 0; i < 2; ++i) {
        GameObject* o = scene->CreateObject("Shot");
        auto* t = o->AddComponent<TrailRenderer>();
        t->facing = i ? TrailRenderer::Facing::Camera : TrailRenderer::Facing::Ground;
        if (i) t->sprite = Sprite::Load(test::TestEngine().Resources(), "Tall");
        trails.push_back(t);
    }
    for (int frame = 0; frame < 90; ++frame) {
        for (size_t i = 0; i < trails.size(); ++i)
            trails[i]->GetTransform()->SetPosition({-4 + 0.1f * frame, 0.5f, 12.0f + 3 * i});
        scene->RunFrames(1);
    }
    EXPECT_GT(renderer->ParticlesDrawn(), 50);
    EXPECT_EQ(renderer->TrailsDrawn(), 2);

    allocations = 0;
    counting = true;
    const auto found = scene->FindObjectsOfType<SpriteRenderer>();
    counting = false;
    ASSERT_GT(allocations.load(), 0) << "the counter counts";
    EXPECT_EQ(found.size(), 11u);

    renderer->Draw(*scene);  // the same frame again, now counted
    allocations = 0;
    counting = true;
    renderer->Draw(*scene);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(renderer->ParticlesDrawn(), 50);
}

}  // namespace
}  // namespace varn
