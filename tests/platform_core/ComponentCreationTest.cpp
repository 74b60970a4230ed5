// Every component on an object is made one way, whether by its type in code or by a type a file
// names: it knows its object and its type, so copying the object copies it too.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using namespace varn;

namespace {

// Every Counter in the program writes here, in call order, so the fixture empties it before each
// test.
std::vector<std::string> heard;

class Counter : public Component {
public:
    int step = 1;
    int count = 0;
    void OnCreate() override {
        heard.push_back(GetGameObject()->name + ".create step " + std::to_string(step));
    }
    void OnUpdate() override { count += step; }
};

class ComponentCreation : public ::testing::Test {
protected:
    void SetUp() override { heard.clear(); }
    Scene scene;
};

TEST_F(ComponentCreation, AComponentAddedByItsRunTimeTypeIsCopiedWithItsObject) {
    GameObject* original = scene.CreateObject("tank");
    // The callback receives a plain Component reference. The static_cast holds only because the
    // type passed beside it is Counter.
    Component* added = original->AddComponent(ComponentType::Of<Counter>(),
                                              [](Component& c) { static_cast<Counter&>(c).step = 3; });
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetGameObject(), original);
    EXPECT_EQ(added->GetTransform(), &original->transform);

    GameObject* copy = scene.Instantiate(*original);
    Counter* copied = copy->GetComponent<Counter>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, added);
    EXPECT_EQ(copied->GetGameObject(), copy);
    EXPECT_EQ(copied->GetTransform(), &copy->transform);
    EXPECT_EQ(copied->step, 3);

    // One update adds step once, so count goes from 0 to 3. It would stay 0 if the copy were left
    // out of the scene's update pass.
    scene.Frame(0.1);  // the copy keeps its type's update
    EXPECT_EQ(copied->count, 3);
    // The second line comes from the copy: it keeps the name "tank" and already has step 3 when
    // its OnCreate runs.
    EXPECT_EQ(heard, (std::vector<std::string>{"tank.create step 3", "tank.create step 3"}));
}

TEST_F(ComponentCreation, SetUpFillsAuthoredValuesBeforeTheSceneSeesTheComponent) {
    GameObject* obj = scene.CreateObject("jeep");
    obj->AddComponent(ComponentType::Of<Counter>(), [](Component& c) {
        // The journal is still empty here, which shows that OnCreate has not run yet. It then
        // hears 5, not the default 1.
        EXPECT_TRUE(heard.empty());
        static_cast<Counter&>(c).step = 5;
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"jeep.create step 5"}));
}

// The exception reaches the caller of AddComponent. Afterwards the half-made component must be
// gone from the object's list, from the next frame and from copies of the object.
TEST_F(ComponentCreation, ASetUpThatThrowsAddsNothing) {
    GameObject* obj = scene.CreateObject("jeep");
    EXPECT_THROW(obj->AddComponent(ComponentType::Of<Counter>(),
                                   [](Component&) { throw std::runtime_error("bad field"); }),
                 std::runtime_error);
    EXPECT_TRUE(obj->Components().empty());
    scene.Frame(0.1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(scene.Instantiate(*obj)->Components().size(), 0u);
}

}  // namespace
