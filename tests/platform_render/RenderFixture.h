// A 540 x 960 frame drawn headless by the software renderer, seen by the game's camera, with small
// box pictures (Red, Green: 1 x 1 unit; Tall: 1 x 2) in a temporary resources folder.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "RenderTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace varn::test {

constexpr uint32_t kRed = 0xffff0000u;
constexpr uint32_t kGreen = 0xff00ff00u;
constexpr int kBackground = 204;  // each channel of the camera's background

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resources.WriteBox("Red.svg", 64, 64, "#ff0000");
        resources.WriteBox("Green.svg", 64, 64, "#00ff00");
        resources.WriteBox("Tall.svg", 64, 128, "#ff0000");
        Open(540, 960);
    }

    void Open(int width, int height) {
        scene = std::make_unique<Scene>();
        target = OffscreenTarget::Create(width, height);
        ASSERT_TRUE(target);
        renderer = &scene->AddSystem<Renderer>(*target);
        GameObject* o = scene->CreateObject("Main Camera");
        o->transform.SetPosition({0, 16, 0});
        o->transform.SetRotation(Camera::PitchedRotation());
        camera = o->AddComponent<Camera>();
        camera->orthoSize = 960 * 7.5f / 540;
        camera->backgroundColor = {0.8f, 0.8f, 0.8f, 1};
    }

    SpriteRenderer* Add(const char* sprite, Vector3 position, bool lying, int order = 0,
                        bool shadow = false) {
        GameObject* o = scene->CreateObject(sprite);
        o->transform.SetPosition(position);
        o->transform.SetRotation(Quaternion::Euler(lying ? 90.0f : 0.0f, 0, 0));
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->sortingOrder = order;
        r->shadow = shadow;
        return r;
    }

    Bitmap Frame() {
        scene->RunFrames(1);
        // The frame is read after it was presented: the software target keeps it.
        auto b = target->ReadPixels();
        EXPECT_TRUE(b);
        return b ? *b : Bitmap();
    }

    // The pixel at a world point (on the ground, or of an upright thing).
    uint32_t At(const Bitmap& b, Vector3 world, bool upright = false) const {
        const Vector3 s = upright ? camera->UprightToScreen(world) : camera->WorldToScreen(world);
        return AtScreen(b, {s.x, s.y});
    }
    // The pixel at a game-view point (origin at the bottom left).
    uint32_t AtScreen(const Bitmap& b, Vector2 s) const {
        const int x = int(std::floor(s.x)), y = b.height - 1 - int(std::floor(s.y));
        if (x < 0 || y < 0 || x >= b.width || y >= b.height) {
            ADD_FAILURE() << "the point is off screen";
            return 0;
        }
        return b.At(x, y);
    }

    TempResources resources;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<OffscreenTarget> target;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

}  // namespace varn::test
