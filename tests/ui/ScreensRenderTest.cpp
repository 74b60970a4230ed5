// The game's scene file drawn off screen at each of its screens: every screen loads, draws
// something of its own, and raises no error. With VARN_SCREENSHOT_DIR set, the pictures are kept
// there as PNG files, for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/Destructable.h"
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
#include "platform/ui/Button.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIRenderer.h"
#include "services/AdManager.h"
#include "services/AdNetworkBridge.h"
#include "support/StageFolders.h"
#include "support/TestEngine.h"
#include "ui/EndLevelUI.h"
#include "ui/HealthBarHandler.h"
#include "ui/HomeScreen.h"
#include "ui/OptionsPanelUI.h"
#include "ui/PausePanelUI.h"
#include "ui/StoryIntroObject.h"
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
        test::TestEngine().SetSettings(
            Settings::FromJson({{"adAppKey", "varn0test"}, {"adAvailability", "ready"}}, {}));
        Log::SetListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        target = OffscreenTarget::Create(width, height);
        ASSERT_NE(target, nullptr);
        Renderer& renderer = scene.AddSystem<Renderer>(*target);
        scene.AddSystem<UIRenderer>(renderer, *target);
        // The game's resources with fifteen empty stages: the screens, not the level design.
        folders = std::make_unique<varn::test::StageFolders>("stage", true);
        test::TestEngine().Resources().LoadScene(
            std::string(VARN_SOURCE_DIR) + "/assets/scenes/main.scene.json", scene);
        scene.RunFrames(2);
    }
    void TearDown() override {
        scene.Clear();
        folders.reset();
        Log::SetListener({});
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
    pause->AskToAbandon();
    Shot("confirm-leave");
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

// A rectangle's on-screen box: x0, y0, x1, y1 in pixels.
struct Box {
    float x0, y0, x1, y1;
};

Box BoxOf(const UIRect& r) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vector2 c : r.ScreenCorners()) {
        b = {std::min(b.x0, c.x), std::min(b.y0, c.y), std::max(b.x1, c.x), std::max(b.y1, c.y)};
    }
    return b;
}

bool Inside(const Box& inner, const Box& outer, float slack = 0.5f) {
    return inner.x0 >= outer.x0 - slack && inner.y0 >= outer.y0 - slack && inner.x1 <= outer.x1 + slack &&
           inner.y1 <= outer.y1 + slack;
}

bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// An object under the screens by its path from there, such as "HUD/CoinPlate".
GameObject* ScreenObject(Scene& scene, const std::string& path) {
    GameObject* screens = scene.Find("Screens");
    Transform* t = screens ? screens->transform.Find(path) : nullptr;
    return t ? t->gameObject : nullptr;
}

UIRect& RectAt(Scene& scene, const std::string& path) {
    GameObject* o = ScreenObject(scene, path);
    EXPECT_NE(o, nullptr) << path;
    return *o->GetComponent<UIRect>();
}

// The boss's bar lies whole on the screen, clear of the coin counter and the pause button, so the
// first hit already shortens its fill in view.
TEST_F(ScreensRender, TheBossBarFitsTheScreenClearOfTheTopRow) {
    Ui().StartMission(0);
    scene.RunSeconds(5);
    GameObject* boss = scene.CreateObject("Boss");
    auto* health = boss->AddComponent<Destructable>();
    health->hitPoints = 400;
    auto* bar = boss->AddComponent<HealthBarHandler>();
    bar->barPrefab = Ref<GameObject>(test::TestEngine().Resources().Load<GameObject>("UI/BossBar"));
    bar->fixedBarUIPos = true;
    scene.RunFrames(1);
    health->TakeDamage(1);
    scene.RunFrames(1);
    GameObject* shown = ScreenObject(scene, "HUD/HealthBars/BossBar");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->ActiveSelf());
    const Box screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const Box whole = BoxOf(*shown->GetComponent<UIRect>());
    const Box fill = BoxOf(*shown->transform.GetChild(0)->gameObject->GetComponent<UIRect>());
    EXPECT_TRUE(Inside(whole, screen)) << whole.x0 << ".." << whole.x1 << " of " << width;
    EXPECT_TRUE(Inside(fill, screen));
    EXPECT_FALSE(Overlap(whole, BoxOf(RectAt(scene, "HUD/CoinPlate"))));
    EXPECT_FALSE(Overlap(whole, BoxOf(RectAt(scene, "HUD/PauseButton"))));
}

// The end panel's pop-in scales its paper, never the dimming layer over the whole screen, and Play
// and Menu sit on the paper's face (the board's picture less its 40-pixel steel frame).
TEST_F(ScreensRender, TheEndPanelPopsInItsPaperOverAStillDimmingLayer) {
    EndLevelUI* end = EndLevelUI::Instance();
    ASSERT_NE(end, nullptr);
    end->SetLevelEndUI(true);
    scene.RunSeconds(0.1);
    const Box screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const Box dim = BoxOf(RectAt(scene, "EndPanel/Dim"));
    EXPECT_NEAR(dim.x0, screen.x0, 0.5f);
    EXPECT_NEAR(dim.x1, screen.x1, 0.5f);
    EXPECT_NEAR(dim.y0, screen.y0, 0.5f);
    EXPECT_NEAR(dim.y1, screen.y1, 0.5f);
    scene.RunSeconds(1);
    const UIRect& board = RectAt(scene, "EndPanel/Paper/Board");
    Box face = BoxOf(board);
    const float frame = 40 * (face.x1 - face.x0) / 920;
    face = {face.x0 + frame, face.y0 + frame, face.x1 - frame, face.y1 - frame};
    for (const char* button : {"PlayButton", "MenuButton"}) {
        const Box b = BoxOf(RectAt(scene, std::string("EndPanel/Paper/") + button));
        EXPECT_TRUE(Inside(b, face)) << button << " " << b.x0 << ".." << b.x1 << " on " << face.x0 << ".."
                                     << face.x1;
    }
}

// The shipped home screen offers the story again to a player who has seen it.
TEST_F(ScreensRender, TheHomeScreenTellsTheStoryAgainOnAsking) {
    scene.Engine().Prefs().SetInt(StoryIntroObject::SeenKey, 1);
    GameObject* button = ScreenObject(scene, "HomeScreen/StoryButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Button>()->Click();
    scene.RunFrames(1);
    GameObject* intro = ScreenObject(scene, "StoryIntro");
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->ActiveSelf());
    EXPECT_FALSE(ScreenObject(scene, "HomeScreen")->ActiveSelf());
}

}  // namespace
