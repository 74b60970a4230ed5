/*
 * Writes a prefab and its art to temporary resources, loads it by path and checks that the JSON
 * fields reach the components. The root carries the sprite settings, while its two children cover
 * missing art with a lying pose and a camera.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

TEST(SpriteRendererLoadTest, PrefabFilesSetSpriteColourOrderShadowAndCamera) {
    test::TempResources resources;
    resources.WriteBox("Art/Tree.svg", 128, 192, "#3f5a1f");
    resources.Write("Things/Tree.prefab.json", R"({"root": {"name": "Tree", "position": [2, 1.5, 10],
        "components": [{"component": "SpriteRenderer", "sprite": "Art/Tree", "color": [1, 1, 1, 0.5],
                        "sortingOrder": 3, "shadow": true}],
        "children": [{"name": "Mark", "rotation": [90, 0, 0],
                      "components": [{"component": "SpriteRenderer", "sprite": "Art/Nowhere"}]},
                     {"name": "Eye", "components": [{"component": "Camera", "orthoSize": 13.5}]}]}})");
    GameObject* tree = test::TestEngine().Resources().LoadPrefab("Things/Tree");
    // Everything below reaches through this pointer, so a failed load ends the test here.
    ASSERT_TRUE(tree);
    const auto* r = tree->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->sprite);
    EXPECT_FALSE(r->sprite->IsPlaceholder());
    EXPECT_EQ(r->sprite->pixelHeight, 192);
    EXPECT_FLOAT_EQ(r->color.a, 0.5f);
    EXPECT_EQ(r->sortingOrder, 3);
    EXPECT_TRUE(r->shadow);
    // The root has no rotation and so stands; the child turned 90 degrees about x lies on the
    // ground.
    EXPECT_FALSE(r->LiesOnGround());

    const auto* mark = tree->transform.Find("Mark")->gameObject->GetComponent<SpriteRenderer>();
    // Even with its art missing the renderer holds a sprite, so drawing code gets a placeholder
    // instead of null.
    ASSERT_TRUE(mark && mark->sprite);
    EXPECT_TRUE(mark->sprite->IsPlaceholder());  // missing art is drawn, visibly
    EXPECT_TRUE(mark->LiesOnGround());
    EXPECT_FLOAT_EQ(tree->transform.Find("Eye")->gameObject->GetComponent<Camera>()->orthoSize, 13.5f);
}

}  // namespace
}  // namespace varn
