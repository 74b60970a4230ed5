/*
 * Checks how animator controllers get from JSON to a playing animator, and what a broken one
 * reports. Controllers are read straight from text, through a resource store on a temporary
 * folder, through a prefab that names one by path, and from the packaged assets and the format
 * page. Parsing directly throws a ContentError, while the store logs the same message and returns
 * null, so the tests of the two paths look in different places.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AnimTestSupport.h"
#include "platform/content/ContentError.h"
#include "platform/content/ResourceStore.h"

namespace varn::test {
namespace {

namespace fs = std::filesystem;

// A resources folder of its own, removed afterwards.
class TempResources {
public:
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for several folders within one process.
    TempResources()
        : root(fs::temp_directory_path() /
               ("varn-anim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))) {
        fs::create_directories(root / "Anim");
    }
    ~TempResources() { fs::remove_all(root); }
    // Creates missing folders on the way. The stream is a temporary that closes at the end of its
    // statement, so the text is on disk when this returns.
    void Write(const std::string& path, const std::string& text) const {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    const fs::path root;

private:
    static inline int counter = 0;
};

struct BrokenCase {
    std::string text;
    std::vector<const char*> parts;  // all of these appear in the message
};

// Builds a controller with one layer called "Base". The arguments are pasted in as they are, so
// each must be a complete JSON array.
std::string Wrap(const std::string& states, const std::string& params = "[]",
                 const std::string& transitions = "[]") {
    return R"({"parameters": )" + params + R"(, "layers": [{"name": "Base", "states": )" + states +
           R"(, "transitions": )" + transitions + "}]}";
}

TEST(AnimatorControllerFileTest, ABrokenControllerNamesFileStateAndField) {
    // These states and the parameters below are correct in themselves, so in the cases that use
    // both the error has to come from the transition.
    const std::string fire =
        R"([{"name": "Idle"}, {"name": "Fire", "length": 0.5, "events": [{"time": 0.2, "function": "Hit"}]}])";
    const std::string trig = R"([{"name": "fire", "type": "trigger"}, {"name": "n", "type": "int"}])";
    // Each case has one mistake, and its parts give the place as well as the reason. For example,
    // an event at 0.9 in a clip of 0.5 must be reported with the state, events[0], the field time
    // and the length it exceeds.
    const BrokenCase cases[] = {
        {R"({"layers": []})", {"layers", "at least one layer"}},
        {R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}]}], "extra": 1})",
         {"extra", "unknown key"}},
        {Wrap(R"([{"name": "Fire", "length": 0}])"), {"state \"Fire\"", "length", "more than 0"}},
        {Wrap(R"([{"name": "Fire", "length": 0.5, "events": [{"time": 0.9, "function": "Hit"}]}])"),
         {"state \"Fire\"", "events[0]", "time", "length 0.5"}},
        {Wrap(R"([{"name": "Fire", "events": [{"time": 0.1}]}])"), {"state \"Fire\"", "function"}},
        {Wrap(R"([{"name": "Fire", "lenght": 1}])"), {"state \"Fire\"", "lenght", "unknown key"}},
        {Wrap(R"([{"name": "Fire", "speedParameter": "rate"}])"),
         {"state \"Fire\"", "speedParameter", "no parameter \"rate\""}},
        {Wrap(
             R"([{"name": "Fire", "frames": [{"time": 0.5, "sprite": "a"}, {"time": 0.2, "sprite": "b"}]}])"),
         {"state \"Fire\"", "frames[1]", "time order"}},
        {Wrap(R"([{"name": "Fire", "curves": [{"property": "colour.a", "keys": [[0, 1]]}]}])"),
         {"state \"Fire\"", "curves[0]", "property", "no component type \"colour\""}},
        {Wrap(R"([{"name": "Fire", "curves": [{"property": "position.z", "keys": [[0, 1], [2, 0]]}]}])"),
         {"state \"Fire\"", "keys[1]", "length"}},
        {Wrap(fire, trig, R"([{"from": "Idle", "to": "Fire", "conditions": [{"parameter": "fier"}]}])"),
         {"state \"Idle\"", "transitions[0]", "conditions[0]", "parameter", "no parameter \"fier\""}},
        {Wrap(fire, trig,
              R"([{"from": "Idle", "to": "Fire", "conditions": [{"parameter": "n", "mode": "true"}]}])"),
         {"state \"Idle\"", "mode", "does not apply"}},
        {Wrap(fire, trig,
              R"([{"from": "Idle", "to": "Fire", "conditions": [{"parameter": "n", "mode": "equals"}]}])"),
         {"state \"Idle\"", "value", "missing"}},
        {Wrap(fire, trig, R"([{"from": "Idle", "to": "Walk", "exitTime": 1}])"),
         {"state \"Idle\"", "to", "no state \"Walk\""}},
        {Wrap(fire, trig, R"([{"from": "Idle", "to": "Fire"}])"),
         {"state \"Idle\"", "conditions or an exit time"}},
        {Wrap(fire, trig, R"([{"from": "Fire", "to": "Idle", "exitTime": 1, "duration": 0.25}])"),
         {"state \"Fire\"", "duration", "only 0"}},
        {Wrap(fire, trig, R"([{"from": "AnyState", "to": "Idle", "exitTime": 1}])"),
         {"AnyState", "exitTime"}},
        {Wrap(fire, R"([{"name": "fire", "type": "string"}])"), {"parameter \"fire\"", "type"}},
        {Wrap(R"([{"name": "Idle"}, {"name": "Idle"}])"), {"state \"Idle\"", "a second state"}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Controller(c.text, "Anim/Broken.anim.json");
            // Marks the test as failed but lets the loop go on to the remaining cases. Another
            // kind of exception is not caught here and ends the test.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            // rfind with position 0 finds the text only at the very start, so the message must
            // begin with the file name.
            EXPECT_EQ(message.rfind("Anim/Broken.anim.json: ", 0), 0u) << message;
            for (const char* part : c.parts)
                EXPECT_NE(message.find(part), std::string::npos) << message << " lacks " << part;
        }
    }
}

TEST(AnimatorControllerFileTest, TheResourceStoreLoadsControllersAndReportsABrokenOne) {
    TempResources res;
    res.Write(
        "Anim/Coin.anim.json",
        R"({"layers": [{"name": "Base", "states": [{"name": "coinRot", "length": 1, "loop": true}]}]})");
    res.Write("Anim/Bad.anim.json",
              R"({"layers": [{"name": "Base", "states": [{"name": "Spin", "length": -1}]}]})");
    ResourceStore store(res.root);
    const auto coin = store.Load<AnimatorController>("Anim/Coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->layers[0].states[0].name, "coinRot");
    // Compares pointers, not contents: the second load must hand back the same object.
    EXPECT_EQ(store.Load<AnimatorController>("Anim/Coin"), coin);  // read once, shared
    LogCapture log;
    // A broken file must not throw out of the store: the caller gets null, and the reason goes to
    // the log with file, state, layer and field.
    EXPECT_FALSE(store.Load<AnimatorController>("Anim/Bad"));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Bad.anim.json: state \"Spin\" (layer \"Base\"): length: expected more than 0"));
}

TEST(AnimatorControllerFileTest, APrefabNamesItsAnimatorsControllerByPath) {
    TempResources res;
    // The default of 2 differs from 0, so reading it back shows that the controller's parameters
    // reached the copied animator.
    res.Write("Anim/Pulse.anim.json", R"({"parameters": [{"name": "gunIndx", "type": "int", "default": 2}],
      "layers": [{"name": "Base", "states": [{"name": "AddEffect", "length": 0.5}]}]})");
    // The controller is named by its path in the resources folder, without the file extension.
    res.Write("Slot.prefab.json", R"({"root": {"name": "Slot", "components": [
      {"component": "Animator", "controller": "Anim/Pulse", "speed": 1.5}]}})");
    ResourceStore store(res.root);
    GameObject* prefab = store.LoadPrefab("Slot");
    ASSERT_TRUE(prefab);
    Scene scene;
    GameObject* slot = scene.Instantiate(*prefab);
    Animator* animator = slot->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    EXPECT_FLOAT_EQ(animator->speed, 1.5f);
    EXPECT_EQ(animator->GetInteger("gunIndx"), 2);
    // No frame has been run: the instantiated animator is already in its first state.
    EXPECT_TRUE(animator->IsInState("AddEffect"));
}

TEST(AnimatorControllerFileTest, ThePackagedControllersLoad) {
    // Uses the real assets, so a controller added to the Anim folder is covered without a change
    // here.
    ResourceStore store(fs::path(VARN_SOURCE_DIR) / "assets" / "resources");
    LogCapture log;
    for (const std::string& path : store.ListFolder("Anim", {AnimatorController::Extension})) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(store.Load<AnimatorController>(path));
    }
    // Also catches errors logged for a file that still loaded.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace varn::test

namespace varn::test {
namespace {

// The example on the format page is a working controller.
TEST(AnimatorControllerFileTest, TheFormatPagesExampleLoadsAndPlays) {
    std::ifstream in(std::filesystem::path(VARN_SOURCE_DIR) / "docs" / "formats" / "anim-controller.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    // Takes the first JSON block of the page. If the page cannot be opened the text is empty, and
    // the assertion below stops the test.
    const size_t start = page.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    const size_t end = page.find("```", start + 8);
    // The opening fence with its line break is 8 characters long, so start + 8 is the first
    // character of the JSON and end - start - 8 its length.
    const auto controller = Controller(page.substr(start + 8, end - start - 8), "anim-controller.md");
    ASSERT_EQ(controller->layers.size(), 1u);
    // The rig needs some controller to be built; the next line replaces it with the one from the
    // page.
    Rig rig("{\"layers\": [{\"name\": \"Base\", \"states\": [{\"name\": \"Idle\"}]}]}");
    rig.animator->SetController(controller);
    EXPECT_EQ(rig.animator->CurrentSprite(), "Enemies/Lvl0/Soldier/Rifleman/Idle");
    rig.animator->SetTrigger("fire");
    // A trigger is acted on when the animator next updates, so a frame has to pass before the
    // state is checked.
    rig.Frames(1);
    EXPECT_TRUE(rig.animator->IsInState("Fire"));
    rig.animator->SetTrigger("die");
    rig.Frames(1);
    EXPECT_TRUE(rig.animator->IsInState("Die0"));
}

}  // namespace
}  // namespace varn::test
