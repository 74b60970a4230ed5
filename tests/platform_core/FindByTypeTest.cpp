/*
 * Checks that searches by component type stay right while the scene changes. One test alternates
 * changes with looks, so an answer remembered from an earlier look would be out of date at the
 * next. Names turns each result into object names, which lets one comparison check both membership
 * and order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using namespace varn;

namespace {

class Post : public Component {};
class HeavyPost : public Post {};
class Crate : public Component {};

std::vector<std::string> Names(const std::vector<Post*>& found) {
    std::vector<std::string> out;
    for (const Post* p : found) out.push_back(p->GetGameObject()->name);
    return out;
}

// Finding by type keeps up with components made, destroyed and switched off between the looks,
// in creation order, subclasses included.
TEST(FindByTypeTest, KeepsUpWithComponentsAsTheyComeAndGo) {
    Scene scene;
    GameObject* a = scene.CreateObject("A");
    a->AddComponent<Post>();
    scene.CreateObject("Box")->AddComponent<Crate>();
    EXPECT_EQ(Names(scene.FindObjectsOfType<Post>()), (std::vector<std::string>{"A"}));

    GameObject* b = scene.CreateObject("B");
    b->AddComponent<HeavyPost>();
    GameObject* c = scene.CreateObject("C");
    c->AddComponent<Post>();
    EXPECT_EQ(Names(scene.FindObjectsOfType<Post>()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(scene.FindObjectOfType<HeavyPost>()->GetGameObject(), b);

    b->SetActive(false);
    EXPECT_EQ(Names(scene.FindObjectsOfType<Post>()), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Names(scene.FindObjectsOfType<Post>(true)), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(scene.FindObjectOfType<HeavyPost>(), nullptr);

    // Destroy takes effect at the end of a frame, so one has to run before A is gone.
    scene.Destroy(a);
    scene.RunFrames(1, 0.02);
    GameObject* d = scene.CreateObject("D");
    d->AddComponent<Post>();
    // The vector starts with a null entry that the search must replace, as Names reads through
    // every pointer. B is still inactive and is listed because of the true argument.
    std::vector<Post*> reused{nullptr};
    scene.FindObjectsOfType(reused, true);
    EXPECT_EQ(Names(reused), (std::vector<std::string>{"B", "C", "D"}));
}

}  // namespace
