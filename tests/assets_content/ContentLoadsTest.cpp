/*
 * Loads the shipped prefabs, animation controllers and main scene from the source tree and
 * requires a clean log as well as a successful load. Each test sets up a Complaints before it
 * loads anything and reads the collected lines at the end, so a load that succeeds but logs a
 * warning still fails. The scene test also runs one second of play and takes the scene down before
 * it reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioBackend.h"
#include "platform/content/DataFolders.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "support/TestEngine.h"

using namespace varn;

namespace {

namespace fs = std::filesystem;

// Every warning and error logged while alive.
struct Complaints {
    std::vector<std::string> lines;
    Complaints() {
        // The listener holds this object's address, so the object must stay where it is until the
        // destructor removes the listener.
        Log::SetListener([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) lines.emplace_back(line);
        });
    }
    ~Complaints() { Log::SetListener({}); }
    std::string Report() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};

// The shipped content as the game loads it: each template, with every sprite, clip, controller and
// nested template it names, loads without a missing file or a broken field.
TEST(ShippedContent, EveryTemplateLoadsWithEverythingItNames) {
    ResourceStore store(fs::path(VARN_SOURCE_DIR) / "assets/resources");
    Complaints complaints;
    const std::vector<std::string> paths = store.ListFolder("", {ResourceStore::PrefabExtension});
    for (const std::string& path : paths) EXPECT_NE(store.LoadPrefab(path), nullptr) << path;
    EXPECT_TRUE(complaints.lines.empty()) << complaints.Report();
}

TEST(ShippedContent, EveryAnimationControllerLoads) {
    const fs::path folder = fs::path(VARN_SOURCE_DIR) / "assets/resources/Anim";
    if (!fs::exists(folder)) GTEST_SKIP() << "no controllers yet";
    Complaints complaints;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Other files may lie beside the controllers and are passed over.
        if (!entry.path().string().ends_with(AnimatorController::Extension)) continue;
        EXPECT_NE(AnimatorController::FromFile(entry.path()), nullptr) << entry.path();
    }
    EXPECT_TRUE(complaints.lines.empty()) << complaints.Report();
}

TEST(ShippedContent, TheGameSceneLoadsAndRunsASecondWithoutComplaint) {
    // The resources are put in place before the scene is created and loaded.
    test::TestEngine().SetResources(
        std::make_unique<ResourceStore>(fs::path(VARN_SOURCE_DIR) / "assets/resources"));
    Complaints complaints;
    {
        // The scene lives in an inner block so that it is destroyed before the lines are read;
        // complaints made while clearing or destroying it count too.
        Scene scene;
        GameWorld::AddSystems(scene, nullptr);
        ASSERT_TRUE(GameWorld::LoadScene(scene, fs::path(VARN_SOURCE_DIR) / "assets/scenes/main.scene.json"));
        scene.RunSeconds(1.0);
        scene.Clear();
    }
    EXPECT_TRUE(complaints.lines.empty()) << complaints.Report();
}

}  // namespace
