/*
 * Checks the way from JSON files to objects in a scene. ResourceStore loads prefabs from the
 * fixtures and keeps them as templates, the fields are filled through each component's Describe,
 * and Scene::Instantiate copies a template into a live scene. Two small components supply the
 * fields and methods, registered under the names the files use. The tests for broken content drive
 * PrefabLoader directly and compare the text of the ContentError it throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentError.h"
#include "platform/content/PrefabLoader.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Scene.h"
#include "support/LogCapture.h"

using namespace varn;
using nlohmann::json;

namespace {

enum class GunKind { Pistol, Rifle };
// The numbers must stay in step with the order of GunKind: Rifle is the second value, so 1.
constexpr EnumName kGunKinds[] = {{"Pistol", 0}, {"Rifle", 1}};

// Not a component, but it has a Describe of its own, so it can be a field or a list element.
// Errors then carry the whole path, as in stats.reach or levels[1].range.
struct Stats {
    float range = 1;
    std::vector<std::string> tags;
    void Describe(Fields& f) {
        f.Field("range", range);
        f.Field("tags", tags);
    }
};

// Records what was called on it: Show adds one and ShowTimes adds its argument, so the total tells
// whether a refused call ran after all.
class TestFlash : public Component {
public:
    int shown = 0;
    std::string lastText;
    void Describe(Fields& f) override {
        f.Method("Show", [this] { ++shown; });
        f.Method("ShowTimes", [this](int n) { shown += n; });
        f.Method("Say", [this](const std::string& s) { lastText = s; });
    }
};

// Covers the kinds of field a file can fill: numbers, an enum, a colour, references to an object
// or a component, a nested struct and a list of structs. The starting values differ from those the
// Gun5 test expects, such as damage 1 against 12, so a field that was never read shows up.
class TestGun : public Component {
public:
    int damage = 1;
    float spread = 0;
    GunKind kind = GunKind::Pistol;
    Color tint = Color::White();
    Ref<GameObject> muzzle;
    Ref<TestFlash> flash;
    Ref<GameObject> spare;
    Stats stats;
    std::vector<Stats> levels;
    void Describe(Fields& f) override {
        f.Field("damage", damage);
        f.Field("spread", spread);
        f.Field("kind", kind, kGunKinds);
        f.Field("tint", tint);
        f.Field("muzzle", muzzle);
        f.Field("flash", flash);
        f.Field("spare", spare);
        f.Field("stats", stats);
        f.Field("levels", levels);
    }
};

// Runs while the program's globals are set up, before any test. The second Add runs only if the
// first succeeded, and the first test asserts the joint result.
const bool registered =
    ComponentRegistry::Add<TestGun>("TestGun") && ComponentRegistry::Add<TestFlash>("TestFlash");

// Built from the source folder set at compile time, so the tests do not depend on the working
// folder.
std::filesystem::path Fixtures() {
    return std::filesystem::path(VARN_SOURCE_DIR) / "tests/fixtures/prefabs";
}

using test::LogCapture;

TEST(PrefabLoader, ReadsValuesChildrenAndInFileReferences) {
    ASSERT_TRUE(registered);
    ResourceStore store(Fixtures());
    GameObject* gun = store.Load<GameObject>("Guns/Gun5");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->name, "Gun05");
    EXPECT_EQ(gun->Layer(), 5);
    auto* g = gun->GetComponent<TestGun>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->damage, 12);
    EXPECT_FLOAT_EQ(g->spread, 0.25f);
    EXPECT_EQ(g->kind, GunKind::Rifle);
    // The green channel is a byte scaled to the range 0 to 1: 140 becomes about 0.549.
    EXPECT_NEAR(g->tint.g, 140 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(g->stats.range, 9.5f);
    EXPECT_EQ(g->stats.tags, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(g->levels.size(), 2u);
    EXPECT_EQ(g->levels[1].tags, (std::vector<std::string>{"c"}));
    ASSERT_TRUE(g->muzzle);
    EXPECT_EQ(g->muzzle->name, "Muzzle");
    EXPECT_FALSE(g->muzzle->ActiveSelf());
    // A component reference resolves to the component on the named object, here the TestFlash on
    // Muzzle.
    EXPECT_EQ(g->flash.Get(), g->muzzle->GetComponent<TestFlash>());
    EXPECT_FALSE(g->flash->Enabled());
    EXPECT_EQ(store.Load<GameObject>("Guns/Gun5"), gun) << "read once and kept";
}

TEST(PrefabLoader, NestedPrefabsAndPrefabReferencesSurviveInstantiate) {
    ResourceStore store(Fixtures());
    GameObject* gun6 = store.Load<GameObject>("Guns/Gun6");
    ASSERT_NE(gun6, nullptr);
    auto* g = gun6->GetComponent<TestGun>();
    ASSERT_TRUE(g->muzzle);
    // The muzzle lies two levels below Mounted, so the reference reaches into the prefab nested in
    // this one.
    EXPECT_EQ(g->muzzle->transform.Parent()->Parent()->gameObject->name, "Mounted");
    EXPECT_EQ(g->spare.Get(), store.Load<GameObject>("Guns/Gun5"));

    Scene live;
    // Copying treats the two references differently. The muzzle lies inside the copied tree and
    // must point to its twin in the copy; spare points to another template and must keep pointing
    // there.
    GameObject* copy = live.Instantiate(*gun6, {0, 0, 0}, Quaternion::Identity());
    auto* cg = copy->GetComponent<TestGun>();
    EXPECT_TRUE(cg->muzzle->transform.IsChildOf(&copy->transform)) << "inner reference follows the copy";
    EXPECT_EQ(cg->spare.Get(), store.Load<GameObject>("Guns/Gun5")) << "template reference stays";
    // The copy is placed at the origin, so the 1 comes from the prefab's own transforms.
    EXPECT_NEAR(cg->muzzle->transform.Position().x, 1, 1e-5);
}

TEST(PrefabLoader, LoadAllGivesTemplatesInNameOrder) {
    ResourceStore store(Fixtures());
    LogCapture log;
    std::vector<GameObject*> guns = store.LoadAll<GameObject>("Guns");
    ASSERT_EQ(guns.size(), 2u);
    EXPECT_EQ(guns[0]->name, "Gun05");
    EXPECT_EQ(guns[1]->name, "Gun06");
}

TEST(PrefabLoader, MissingOrSelfContainingPrefabGivesNoneAndALogLine) {
    ResourceStore store(Fixtures());
    LogCapture log;
    EXPECT_EQ(store.Load<GameObject>("Guns/Gun99"), nullptr);
    EXPECT_NE(log.Problems().find("resource not found: Guns/Gun99"), std::string::npos);
    // The path would lead back to a prefab that does exist, so the refusal is due to the dots and
    // not to a missing file.
    EXPECT_EQ(store.Load<GameObject>("../prefabs/Guns/Gun5"), nullptr) << "paths stay inside the resources";
    EXPECT_EQ(store.Load<GameObject>("Broken/SelfNested"), nullptr);
    EXPECT_NE(log.Problems().find("contains itself"), std::string::npos);
    EXPECT_EQ(store.Templates().ObjectCount(), 0u) << "a failed load leaves nothing behind";
}

// Each broken component names the file, the object path and the field.
TEST(PrefabLoader, BrokenFilesNameFileObjectAndField) {
    struct Case {
        const char* root;
        const char* expected;
    };
    // Each expected text is looked for as a part of the message, so most rows give only its tail.
    // List positions count from 0: levels[1] is the second entry. In the row with the reference
    // ".", the object meant is G, which has a TestGun but no TestFlash.
    const Case cases[] = {
        {R"({"name": "G", "components": [{"component": "TestGun", "damage": "lots"}]})",
         "test.prefab.json: object G: component TestGun: field damage: expected an integer, got a string"},
        {R"({"name": "G", "components": [{"component": "TestGun", "damge": 3}]})",
         "field damge: unknown field"},
        {R"({"name": "G", "components": [{"component": "TestGun", "kind": "Cannon"}]})",
         "field kind: unknown value \"Cannon\"; one of: Pistol, Rifle"},
        {R"({"name": "G", "components": [{"component": "TestGun", "levels": [{"range": 1}, {"range": true}]}]})",
         "field levels[1].range: expected a number, got a bool"},
        {R"({"name": "G", "components": [{"component": "TestGun", "stats": {"reach": 1}}]})",
         "field stats.reach: unknown field"},
        {R"({"name": "G", "children": [{"name": "C", "components": [{"component": "TestGun", "muzzle": {"ref": "Nope"}}]}]})",
         "object G/C: component TestGun: field muzzle: no object \"Nope\" in this file"},
        {R"({"name": "G", "components": [{"component": "TestGun", "flash": {"ref": "."}}]})",
         "field flash: object \".\" has no component of the field's type"},
        {R"({"name": "G", "components": [{"component": "Laser"}]})",
         "object G: components[0]: unknown component type \"Laser\""},
        {R"({"name": "G", "components": [{"component": "TestGun", "tint": [1, 2]}]})",
         "field tint: expected a list of 3 or 4 numbers"},
        {R"({"name": "G", "layer": 40})", "object G: layer: expected an integer from 0 to 15"},
        {R"({"name": "G", "children": [{"prefab": "Guns/Missing"}]})", "prefab: no prefab \"Guns/Missing\""},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so the object count at the end tells only of this one.
        Scene templates(Scene::Kind::TemplateStore);
        JsonFieldReader::Resolvers resolvers;
        // Finds no prefab at all, which is what the row with Guns/Missing needs.
        resolvers.prefab = [](const std::string&) { return nullptr; };
        PrefabLoader loader(templates, resolvers);
        LogCapture quiet;
        try {
            loader.LoadPrefab(json{{"root", json::parse(c.root)}}, "test.prefab.json");
            // Without this a load that wrongly succeeds would pass unnoticed, since the checks on
            // the message are in the catch.
            ADD_FAILURE() << "no error for " << c.root;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << "got: " << e.what() << "\nwanted: " << c.expected;
        }
        EXPECT_EQ(templates.ObjectCount(), 0u) << c.root;
    }
}

TEST(PrefabLoader, MalformedJsonNamesTheFile) {
    const auto file = std::filesystem::temp_directory_path() / "varn-bad.prefab.json";
    // The text breaks off inside an object, so the parser meets the end of the file too early.
    std::ofstream(file) << "{\"root\": {\"name\": ";
    try {
        PrefabLoader::ReadJsonFile(file);
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string() + ": not valid JSON"), std::string::npos)
            << e.what();
    }
    std::filesystem::remove(file);
}

TEST(SceneFile, LoadsObjectsWithCrossReferencesAndWakesThemTogether) {
    const auto file = std::filesystem::temp_directory_path() / "varn-test.scene.json";
    // Managers comes first but refers to Canvas/Button, which is listed after it. References can
    // therefore be resolved only once the objects of the whole file exist. The path starts with
    // the name of a root object.
    std::ofstream(file) << R"({"objects": [
        {"name": "Managers", "components": [{"component": "TestGun", "muzzle": {"ref": "Canvas/Button"},
                                             "flash": {"ref": "Canvas/Button"}}]},
        {"name": "Canvas", "children": [{"name": "Button", "components": [{"component": "TestFlash"}]}]}
    ]})";
    ResourceStore store(Fixtures());
    Scene live;
    std::vector<GameObject*> roots = store.LoadScene(file, live);
    std::filesystem::remove(file);
    ASSERT_EQ(roots.size(), 2u);
    auto* g = roots[0]->GetComponent<TestGun>();
    ASSERT_TRUE(g->flash);
    EXPECT_EQ(g->flash->GetGameObject(), roots[1]->transform.GetChild(0)->gameObject);
    // Managers, Canvas and Button; the child counts as well as the two roots.
    EXPECT_EQ(live.ObjectCount(), 3u);
}

TEST(MethodCall, CallsByNameWithOptionalArgument) {
    Scene live;
    GameObject* obj = live.CreateObject("o");
    auto* flash = obj->AddComponent<TestFlash>();
    EXPECT_TRUE(MethodCall::Invoke(*flash, "Show"));
    EXPECT_TRUE(MethodCall::Invoke(*flash, "ShowTimes", 3));
    EXPECT_FALSE(MethodCall::Invoke(*flash, "ShowTimes", std::string("x"))) << "wrong argument kind";
    // Gives 1 here, where one component on the object has a method Say.
    EXPECT_EQ(MethodCall::InvokeOnObject(*obj, "Say", std::string("hi")), 1);
    EXPECT_FALSE(MethodCall::Invoke(*flash, "Vanish"));
    // Show added 1 and ShowTimes 3; the call with a string must add nothing.
    EXPECT_EQ(flash->shown, 4);
    EXPECT_EQ(flash->lastText, "hi");
}

}  // namespace
