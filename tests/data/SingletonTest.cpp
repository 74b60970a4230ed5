/*
 * Checks which component Singleton reports as its instance while scenes create, copy and destroy
 * objects. The instance belongs to the class and not to a scene, so tests that use the same
 * manager type share it, and those that expect null at the start rely on earlier scenes having
 * released theirs.
 */
#include <gtest/gtest.h>

#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace varn {
namespace {

class TestManager : public Singleton<TestManager> {};
// A second type shows that each manager class has an instance of its own.
class OtherManager : public Singleton<OtherManager> {};
// Its own OnCreate calls no base: it is registered all the same, before that runs.
class BusyManager : public Singleton<BusyManager> {
public:
    bool registeredFirst = false;
    // Noted while OnCreate runs, because afterwards the test could not tell whether registration
    // came before or after it.
    void OnCreate() override { registeredFirst = Instance() == this; }
};

TEST(SingletonTest, NoInstanceBeforeOneIsCreated) {
    EXPECT_EQ(OtherManager::Instance(), nullptr);
}

TEST(SingletonTest, TheLatestCreatedObjectIsTheInstance) {
    Scene scene;
    TestManager* first = scene.CreateObject("First")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), first);
    TestManager* second = scene.CreateObject("Second")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), second);
    EXPECT_EQ(OtherManager::Instance(), nullptr);
}

TEST(SingletonTest, AManagerWithItsOwnOnCreateIsRegisteredBeforeItRuns) {
    Scene scene;
    BusyManager* manager = scene.CreateObject("Busy")->AddComponent<BusyManager>();
    EXPECT_TRUE(manager->registeredFirst);
    EXPECT_EQ(BusyManager::Instance(), manager);
}

TEST(SingletonTest, ADestroyedInstanceReadsAsNull) {
    Scene scene;
    GameObject* object = scene.CreateObject("Manager");
    object->AddComponent<TestManager>();
    ASSERT_NE(TestManager::Instance(), nullptr);
    scene.Destroy(object);
    EXPECT_NE(TestManager::Instance(), nullptr);  // destruction takes effect at the end of the frame
    // Finishing one frame carries out the pending destruction.
    scene.RunFrames(1);
    EXPECT_EQ(TestManager::Instance(), nullptr);
}

TEST(SingletonTest, ATemplateIsNotRegisteredButItsCopyIs) {
    Scene templates(Scene::Kind::TemplateStore);
    Scene live;
    GameObject* prototype = templates.CreateObject("Template");
    prototype->AddComponent<OtherManager>();
    // The component exists in the template store, yet it must not become the instance; only the
    // copy in the live scene does.
    EXPECT_EQ(OtherManager::Instance(), nullptr);
    GameObject* copy = live.Instantiate(*prototype);
    EXPECT_EQ(OtherManager::Instance(), copy->GetComponent<OtherManager>());
    // Clear releases the instance at once, with no frame to run, unlike Destroy.
    live.Clear();
    EXPECT_EQ(OtherManager::Instance(), nullptr);
}

}  // namespace
}  // namespace varn
