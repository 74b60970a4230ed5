/*
 * Builds a small field in code and keeps it moving with two components. Build sets up the camera
 * first, placing it by the view height worked out from the screen, then lays out flat ground and
 * cover, the player, his watchers and the upright trees. The walker sets the player's place from
 * the clock on each update, and each watcher reads the player's transform to turn towards him. The
 * caption is a separate scene system, added when the scene has a renderer for it to draw with.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace varn {

namespace {

constexpr float kHalfWidth = 7.5f;  // visible half-width of the field, as the game's camera keeps it
constexpr Vector3 kLoopCentre{0, 0, 9};
constexpr float kLoopRadius = 2.5f;

// Walks its object round a loop, facing the way it goes.
class DemoWalker : public Component {
public:
    void OnUpdate() override {
        // 0.8 radians a second: a lap of 2 pi takes about 7.9 seconds. Taking the angle from the
        // clock, not adding a step each update, keeps the loop free of drift.
        const float angle = float(GetTime().time) * 0.8f;
        // The radius scales the height too: 0.02 * 2.5 puts him 0.05 above the loop's centre.
        transform->SetPosition(kLoopCentre + Vector3(std::cos(angle), 0.02f, std::sin(angle)) * kLoopRadius);
        // At angle 0 he is on the +x side and heads for +z, so yaw is 0; a quarter turn later he
        // heads for -x, at yaw -90.
        const float yaw = -angle * kRad2Deg;  // the direction of travel, turned from +z
        transform->SetRotation(Quaternion::Euler(90, yaw, 0));
    }
};

// Keeps its object turned towards a target on the ground.
class DemoWatcher : public Component {
public:
    Ref<Transform> target;
    void OnUpdate() override {
        if (!target) return;
        const Vector3 d = target->Position() - transform->Position();
        // atan2 takes x first to measure from +z: a target straight along +x gives 90 degrees.
        // Height plays no part.
        transform->SetRotation(Quaternion::Euler(90, std::atan2(d.x, d.z) * kRad2Deg, 0));
    }
};

// The caption over the demo, drawn after the scene.
class DemoCaption : public SceneSystem {
public:
    explicit DemoCaption(Renderer& r) : renderer(r) {}
    void Draw(Scene&) override {
        TextRenderer::Style title;
        // Sizes follow the screen's height: at 960 pixels the title is 48 with outline 4, the note
        // 20 with outline 2. std::max keeps an outline of 1 on small screens.
        title.size = Screen::Height() / 20;
        title.bold = true;
        title.outline = std::max(1, title.size / 12);
        title.horizontal = TextRenderer::HAlign::Center;
        title.vertical = TextRenderer::VAlign::Top;
        const float centre = Screen::Width() * 0.5f;
        renderer.Texts().Draw("VARN", {centre, Screen::Height() - title.size * 0.5f}, title);
        TextRenderer::Style note = title;
        note.size = Screen::Height() / 48;
        note.bold = false;
        note.outline = std::max(1, note.size / 10);
        note.color = {0.91f, 0.85f, 0.65f, 1};
        renderer.Texts().Draw("render demo", {centre, Screen::Height() - title.size * 1.8f}, note);
    }

private:
    Renderer& renderer;
};

GameObject* AddSprite(Scene& scene, const char* name, const char* sprite, Vector3 position, bool lying,
                      int order, bool shadow, float yaw = 0) {
    GameObject* o = scene.CreateObject(name);
    o->transform.SetPosition(position);
    o->transform.SetRotation(Quaternion::Euler(lying ? 90.0f : 0.0f, yaw, 0));
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    r->sortingOrder = order;
    r->shadow = shadow;
    return o;
}

// Standing sprites are centred on their object: lift them by half their height to stand on the ground.
GameObject* AddStanding(Scene& scene, const char* name, const char* sprite, float x, float z) {
    // Placed at height 0 first, because the sprite's height can be read only after AddSprite has
    // set it; 2 units tall then gives y = 1.
    GameObject* o = AddSprite(scene, name, sprite, {x, 0, z}, false, 3, true);
    const auto* r = o->GetComponent<SpriteRenderer>();
    o->transform.SetPosition({x, r->sprite->Size().y * 0.5f, z});
    return o;
}

}  // namespace

void DemoScene::Build(Scene& scene) {
    GameObject* cameraObject = scene.CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    // Half the view's height, chosen to keep the half-width at 7.5 whatever the screen's shape:
    // 540 by 960 gives 7.5 * 960 / 540 = 13.3.
    camera->orthoSize = float(Screen::Height()) * kHalfWidth / float(Screen::Width());
    camera->backgroundColor = {0.29f, 0.36f, 0.16f, 1};
    cameraObject->transform.SetRotation(Camera::PitchedRotation());
    // High up and a little behind the player along z, so the view reaches well ahead of him.
    cameraObject->transform.SetPosition({0, 16, kLoopCentre.z - camera->orthoSize / 5});

    for (int i = 0; i < 4; ++i) {
        AddSprite(scene, "Ground", "Dev/GroundTile", {0, 0, -8.0f + 16.0f * float(i)}, true, 0, false);
    }
    AddSprite(scene, "Sandbags", "Dev/Sandbags", {-3.5f, 0.01f, 15}, true, 1, true);
    AddSprite(scene, "Sandbags", "Dev/Sandbags", {3.8f, 0.01f, 17.5f}, true, 1, true, 15);
    AddSprite(scene, "Crate", "Dev/Crate", {4.5f, 0.01f, 7}, true, 1, true, 10);
    AddSprite(scene, "Crate", "Dev/Crate", {5.4f, 0.01f, 7.6f}, true, 1, true, -25);
    AddSprite(scene, "Crate", "Dev/Crate", {-5, 0.01f, 21}, true, 1, true);

    GameObject* player = AddSprite(scene, "Player", "Dev/Soldier", kLoopCentre, true, 2, true);
    player->AddComponent<DemoWalker>();
    const Vector3 enemies[] = {
        {-3.5f, 0.02f, 16.3f}, {3.8f, 0.02f, 18.8f}, {0.8f, 0.02f, 22}, {-1.5f, 0.02f, 24}};
    for (const Vector3& p : enemies) {
        GameObject* e = AddSprite(scene, "Enemy", "Dev/Enemy", p, true, 2, true, 180);
        e->AddComponent<DemoWatcher>()->target = &player->transform;
    }

    const float trees[][2] = {{-6.2f, 4}, {6.5f, 12}, {-6.8f, 13}, {-5.6f, 26},
                              {6.1f, 22}, {6.8f, 30}, {-6.5f, 33}};
    for (const auto& t : trees) AddStanding(scene, "Tree", "Dev/Tree", t[0], t[1]);
    AddStanding(scene, "FlagPost", "Dev/FlagPost", 1.8f, 21);

    if (Renderer* renderer = scene.GetSystem<Renderer>()) scene.AddSystem<DemoCaption>(*renderer);
}

}  // namespace varn
