// The scene calls each frame's entry points only on components whose type has its own, in creation
// order, whichever way the component was made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using namespace varn;

namespace {

std::vector<std::string> heard;

void Hear(const Component& c, const char* what) {
    heard.push_back(c.GetGameObject()->name);
    heard.back() += what;
}

class Quiet : public Component {};

class Updating : public Component {
public:
    void OnUpdate() override { Hear(*this, ".update"); }
};

class Stepping : public Component {
public:
    void OnFixedUpdate() override { Hear(*this, ".fixed"); }
};

// Inherits its parent's update and adds a late one.
class Trailing : public Updating {
public:
    void OnLateUpdate() override { Hear(*this, ".late"); }
};

TEST(ComponentHooks, ATypeNamesTheEntryPointsItHasItsOwnOf) {
    EXPECT_EQ(Component::HooksOf<Quiet>(), 0);
    EXPECT_EQ(Component::HooksOf<Updating>(), Component::kUpdateHook);
    EXPECT_EQ(Component::HooksOf<Stepping>(), Component::kFixedUpdateHook);
    EXPECT_EQ(Component::HooksOf<Trailing>(), Component::kUpdateHook | Component::kLateUpdateHook);
    EXPECT_EQ(ComponentType::Of<Trailing>().Hooks(), Component::HooksOf<Trailing>());
}

TEST(ComponentHooks, EachEntryPointRunsInCreationOrderOnTheComponentsThatHaveIt) {
    heard.clear();
    Scene scene;
    scene.time.fixedDeltaTime = 0.1f;
    scene.CreateObject("a")->AddComponent<Trailing>();
    scene.CreateObject("b")->AddComponent<Quiet>();
    scene.CreateObject("c")->AddComponent<Stepping>();
    scene.CreateObject("d")->AddComponent(ComponentType::Of<Updating>());  // as a file names it
    GameObject* original = scene.CreateObject("e");
    original->AddComponent<Updating>();
    scene.Instantiate(*original);  // a copy keeps its type's hooks
    scene.Frame(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"c.fixed", "a.update", "d.update", "e.update", "e.update",
                                               "a.late"}));
}

}  // namespace
