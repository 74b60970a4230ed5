// A stage's pictures are made while it is built: its fight draws every one of them, new objects
// from the templates and a scale animation included, without rasterising any.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/content/ResourceStore.h"
#include "platform/render/ParticleSystem.h"

namespace varn {
namespace {

class PreparedPicturesTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        resources.WriteBox("Shot.svg", 16, 16, "#ffff00");
        resources.WriteBox("Spark.svg", 8, 8, "#ffffff");
        // A shot as a pool makes it, from a template the scene has not instantiated yet.
        shot = scene->Engine().Resources().Templates().CreateObject("Shot");
        shot->transform.SetRotation(Quaternion::Euler(90, 0, 0));
        shot->transform.SetLocalScale({1.5f, 1.5f, 1.5f});
        shot->AddComponent<SpriteRenderer>()->sprite = Sprite::Load(scene->Engine().Resources(), "Shot");
        shot->AddComponent<ParticleSystem>()->sprite = Sprite::Load(scene->Engine().Resources(), "Spark");
        // A soldier waiting, hidden, for his turn, with his shadow.
        soldier = Add("Tall", {1, 0, 12}, false, 0, true);
        soldier->GetGameObject()->SetActive(false);
        Add("Red", {-1, 0, 12}, true);
    }

    // The fight: the soldier comes on, three shots are fired and one swells a little as it goes.
    void Fight() {
        soldier->GetGameObject()->SetActive(true);
        for (int i = 0; i < 3; ++i) scene->Instantiate(*shot, {float(i), 0, 11}, Quaternion::Euler(90, 0, 0));
        scene->RunFrames(2);
        scene->Find("Shot")->transform.SetLocalScale({1.6f, 1.6f, 1.6f});
        scene->RunFrames(2);
    }

    GameObject* shot = nullptr;
    SpriteRenderer* soldier = nullptr;
};

TEST_F(PreparedPicturesTest, AFightAfterTheBuildRasterisesNothing) {
    scene->PrepareSystems();
    const int prepared = renderer->Sprites().RasterizeCount();
    EXPECT_EQ(prepared, 4);  // three sprites (the soldier's shadow from his picture) and the spark
    Fight();
    EXPECT_EQ(renderer->SpritesDrawn(), 5);
    EXPECT_EQ(renderer->Sprites().RasterizeCount(), prepared);
    EXPECT_EQ(renderer->Sprites().LateRasterizeCount(), 0);
}

TEST_F(PreparedPicturesTest, WithoutTheBuildTheFightRasterisesOnFirstSight) {
    Fight();
    EXPECT_GT(renderer->Sprites().RasterizeCount(), 0);
}

}  // namespace
}  // namespace varn
