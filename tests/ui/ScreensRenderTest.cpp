// The game's scene file drawn off screen at each of its screens: every screen loads, draws
// something of its own, and raises no error. With VARN_SCREENSHOT_DIR set, the pictures are kept
// there as PNG files, for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/VarnPlayer.h"
#include "flow/GameManager.h"
#include "flow/VarnLevelManager.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/Settings.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/UIRenderer.h"
#include "services/AdManager.h"
#include "services/AdNetworkBridge.h"
#include "support/StageFolders.h"
#include "ui/HomeScreen.h"
#include "ui/OptionsPanelUI.h"
#include "ui/PausePanelUI.h"
#include "ui/VarnUIManager.h"

using namespace varn;

namespace {

class ScreensRender : public ::testing::Test {
protected:
    void SetUp() override {
        // Small unless the pictures are kept: rasterising the art is most of the time taken.
        const bool keep = std::getenv("VARN_SCREENSHOT_DIR") != nullptr;
        width = keep ? 540 : 135;
        height = keep ? 960 : 240;
        scene.Engine().View().SetSize(width, height);
        PrefsStore::SetMain(PrefsStore::OpenInMemory());
        Settings::SetMain(Settings::FromJson({{"adAppKey", "varn0test"}, {"adAvailability", "ready"}}, {}));
        Log::SetListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        target = OffscreenTarget::Create(width, height);
        ASSERT_NE(target, nullptr);
        Renderer& renderer = scene.AddSystem<Renderer>(*target);
        scene.AddSystem<UIRenderer>(renderer, *target);
        // The game's resources with fifteen empty stages: the screens, not the level design.
        folders = std::make_unique<varn::test::StageFolders>("stage", true);
        ResourceStore::Main().LoadScene(std::string(VARN_SOURCE_DIR) + "/assets/scenes/main.scene.json",
                                        scene);
        scene.RunFrames(2);
    }
    void TearDown() override {
        scene.Clear();
        folders.reset();
        Log::SetListener({});
        Settings::SetMain(Settings());
    }
    // Draws the frame now and checks it against the last one.
    void Shot(const std::string& name) {
        scene.RunFrames(1);
        const auto bitmap = target->ReadPixels();
        ASSERT_TRUE(bitmap) << name;
        EXPECT_FALSE(bitmap->IsUniform()) << name;
        if (last) {
            EXPECT_NE(bitmap->pixels, last->pixels) << name << " looks like the screen before it";
        }
        last = bitmap;
        if (const char* dir = std::getenv("VARN_SCREENSHOT_DIR")) {
            std::filesystem::create_directories(dir);
            bitmap->SavePng(std::filesystem::path(dir) / (name + ".png"));
        }
    }
    VarnUIManager& Ui() { return *VarnUIManager::Instance; }

    int width = 0, height = 0;
    Scene scene;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<varn::test::StageFolders> folders;
    std::vector<std::string> errors;
    std::optional<Bitmap> last;
};

TEST_F(ScreensRender, EveryScreenDrawsWithoutErrors) {
    Shot("home");
    scene.FindObjectOfType<HomeScreen>()->OnOptionsButtonPressed();
    Shot("options");
    scene.FindObjectOfType<OptionsPanelUI>()->SetOptionsPanel(false);
    scene.FindObjectOfType<HomeScreen>()->OnPlayButtonPressed();
    Shot("story-intro");
    scene.Find("StoryIntro")->SetActive(false);
    Ui().SetHomeScreen(false);
    scene.RunSeconds(0.5);
    Shot("mission-map");
    Ui().StartMission(0);
    scene.RunSeconds(1.2);
    Shot("briefing");
    scene.RunSeconds(4);
    Shot("hud");
    PausePanelUI* pause = scene.FindObjectOfType<PausePanelUI>();
    pause->SetPausePanel(true);
    Shot("pause");
    pause->SetPausePanel(false);
    VarnPlayer* player = VarnPlayer::Instance();
    ASSERT_NE(player, nullptr);
    player->SetPlayerPassive(false);
    player->playerHealth->TakeDamage(player->playerHealth->hitPoints);
    scene.RunSeconds(2);
    Shot("continue");
    scene.RunSeconds(5);
    Shot("mission-end");
    AdManager::Instance()->ShowRewardedVideoAd([](bool) {});
    scene.RunSeconds(1);
    Shot("advert");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
